#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// The end-of-mission camera rig: on activation the camera is put 20 up and 15 back (-z) from
// the target, then it circles the target about the world up axis at 30 degrees per second of
// game time, always looking at it. The parking points set `target` through `Instance`.
class MissionCompleteCinimatic : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 30;
    static constexpr Vector3 kStartOffset{0, 20, -15};

    static inline Ref<MissionCompleteCinimatic> Instance;

    Ref<Transform> cam;
    Ref<Transform> target;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace quill
