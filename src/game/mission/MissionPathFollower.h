#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/mission/StepOnce.h"

namespace quill {

class AudioSource;
class MissionPath;

// Checkpoint guidance on the player's truck: walks the scene's single checkpoint marker along
// the running mission's first route (to the trailer) and, once a trailer is coupled, its second
// route (to the delivery point). Driving through the marker moves it to the next waypoint; past
// the last one the marker is hidden.
class MissionPathFollower : public Behaviour {
public:
    Ref<GameObject> checkPoint;
    Ref<MissionPath> missionPath;
    int32_t visitedNode = 0;  // index of the waypoint the marker stands on
    Ref<AudioSource> checkPointAudioSource;

    // Guidance from the first waypoint of the mission holder's first route.
    void FirstPath();
    // From the first waypoint of its second route; trailer coupling calls this.
    void SecondPath();

    void Start() override;
    void OnTriggerEnter(Collider* other) override;

private:
    void TakePath(int child);

    StepOnce pass_;
};

}  // namespace quill
