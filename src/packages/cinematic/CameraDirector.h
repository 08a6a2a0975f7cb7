#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Event.h"
#include "packages/cinematic/CameraShot.h"

namespace quill {

// Plays keyframed shots on a camera: Play moves `camera` through `shots` in order (or, when
// that list is empty, through the CameraShot components below this object), on scaled time,
// and raises onFinished after the last one. The first shot starts from the camera's pose at
// Play. The pose is written in LateUpdate, after the targets moved.
class CameraDirector : public Behaviour {
public:
    Ref<GameObject> camera;
    std::vector<Ref<CameraShot>> shots;
    bool playOnEnable = true;
    Event onFinished;

    void Play();
    // Stops where it is; onFinished is not raised.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds since Play, and the shot playing now (-1 when stopped).
    float time() const { return time_; }
    int currentShot() const;
    // Sum of the shot durations of the running (or last) play.
    float totalDuration() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Ref<CameraShot>> Resolve() const;
    void Apply();

    std::vector<Ref<CameraShot>> playing_shots_;
    bool playing_ = false;
    float time_ = 0;
    int64_t startFrame_ = -1;
    Vector3 startPosition_;
    Quaternion startRotation_ = Quaternion::identity();
};

}  // namespace quill
