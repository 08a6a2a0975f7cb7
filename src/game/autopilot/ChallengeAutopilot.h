#pragma once
#include <string>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "game/autopilot/DrivePilot.h"

namespace quill {

class GameObject;
class NChallengeControl;
class NGameController;

// Plays the running challenge level as a player would: sits through the intro (pressing its
// skip button once the dialog offers it), then drives the level's one car into its parking
// bay through the vehicle kit's inputs, lined up with the bay so the cars beside it are not
// touched. A car that ends up stuck or somewhere odd is put back with the respawn button.
class ChallengeAutopilot {
public:
    // One frame. False until the mission-complete dialog opens (the caller checks that).
    void Tick(NGameController& ctrl);
    void Reset();

    const std::string& phase() const { return phase_; }
    std::string status() const;

private:
    void Release();
    void Plan(GameObject& car, const Vector3& bay, const Vector3& axis);
    void Respawn(NChallengeControl& level);

    std::string phase_ = "waiting for a challenge";
    DrivePilot drive_;
    Ref<GameObject> car_;
    Vector3 goal_;
    bool hasLeg_ = false;
    float stillFor_ = 0;  // seconds stopped short of the bay
    int respawns_ = 0;
};

}  // namespace quill
