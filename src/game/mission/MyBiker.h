#pragma once
#include "engine/anim/IAnimatorIKHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Animator;
class KestroCarController;

// The motorcycle's rider: feeds steer to the animator's "right" and pins hands and feet to
// points on the bike in the animator's IK pass. The left foot is pinned only above 3 (km/h)
// moving forward; slower, it is left to the animation (the foot goes down).
//
// The bike is driven by the vehicle kit's controller (`rmc`). The kit counts forward gears
// from 0 and has no neutral, so the rider reads it as a bike gearbox: reverse is gear 0 and
// the kit's gear n forward is gear n + 1.
class MyBiker : public Behaviour, public IAnimatorIKHandler {
public:
    static constexpr float kLeftFootSpeed = 3;

    struct Points {
        Ref<Transform> rightHand;
        Ref<Transform> leftHand;
        Ref<Transform> rightFoot;
        Ref<Transform> leftFoot;
    };

    Ref<Animator> animator;
    Ref<Transform> myBike;
    Ref<Transform> player;
    Points IKPoints;
    bool ikActive = false;
    float steer = 0;
    float speed = 0;
    bool grounded = true;
    Ref<KestroCarController> rmc;

    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

    // The bike gearbox's gear read from the kit's controller.
    static int BikeGear(const KestroCarController& bike);
};

}  // namespace quill
