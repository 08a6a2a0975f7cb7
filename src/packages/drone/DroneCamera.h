#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class GameObject;

// The helicopter's chase camera rig: stays `distance` behind and `height` above the drone it
// follows, turning with its heading, smoothed so turns and climbs read well. With no `target`
// it follows the drone that is flying now (an enabled controller on a body that is not
// parked), so one rig serves every helicopter a scene spawns.
class DroneCamera : public Behaviour {
public:
    Ref<GameObject> target;
    float distance = 16;
    float height = 6;
    float lookAhead = 4;      // metres in front of the drone the camera looks at
    float followDamping = 3;  // 1/s; 0 snaps
    float rotationDamping = 4;

    GameObject* Followed() const;
    void LateUpdate() override;
    void OnEnable() override { placed_ = false; }

private:
    bool placed_ = false;
    float yaw_ = 0;
};

}  // namespace quill
