/*
 * Poses a rider on a bike from the bike's state. Update copies the speed out of the controller in
 * `rmc` and hands `steer` to the animator; OnAnimatorIK pins hands and feet to the points in
 * IKPoints, using the signed `speed` that Update stored. References are tested before use, and a
 * missing one skips the work that depends on it.
 */
#include "game/mission/MyBiker.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

namespace {
constexpr AvatarIKGoal kGoals[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand,
                                   AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot};

// An unset point leaves the goal's position and rotation as they were; the weight set by the
// caller still applies.
void Pin(Animator& a, AvatarIKGoal goal, const Ref<Transform>& point) {
    if (Transform* p = point.get()) {
        a.SetIKPosition(goal, p->position());
        a.SetIKRotation(goal, p->rotation());
    }
}
}  // namespace

// Reverse is 0 and forward gears count from 1: a negative direction() gives 0, and currentGear() 0
// going forward gives 1.
int MyBiker::BikeGear(const KestroCarController& bike) {
    return bike.direction() < 0 ? 0 : bike.currentGear() + 1;
}

void MyBiker::Update() {
    if (KestroCarController* bike = rmc.get()) {
        // Reverse is stored with the sign flipped: a speed() of 5 becomes -5. The left foot test
        // in OnAnimatorIK relies on this sign.
        speed = BikeGear(*bike) <= 0 ? -bike->speed() : bike->speed();
        grounded = bike->speed() <= 0;
    }
    if (Animator* a = animator.get()) a->SetFloat("right", steer);
}

void MyBiker::OnAnimatorIK(int) {
    Animator* a = animator.get();
    Transform* rider = player.get();
    if (!a || !rider || !ikActive) return;
    Animator* riderAnimator = rider->gameObject()->GetComponent<Animator>();
    if (!riderAnimator || !riderAnimator->enabled()) return;
    for (AvatarIKGoal g : kGoals) {
        a->SetIKPositionWeight(g, 1);
        a->SetIKRotationWeight(g, 1);
    }
    Pin(*a, AvatarIKGoal::LeftHand, IKPoints.leftHand);
    Pin(*a, AvatarIKGoal::RightHand, IKPoints.rightHand);
    Pin(*a, AvatarIKGoal::RightFoot, IKPoints.rightFoot);
    const KestroCarController* bike = rmc.get();
    // The left foot is pinned only above kLeftFootSpeed and not in faster reverse: backing up with
    // speed() at 5 stores -5, which fails the first test whatever the limit is.
    if (speed > -1 && IKPoints.leftFoot && bike && bike->speed() > kLeftFootSpeed)
        Pin(*a, AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

namespace {
// These references sit one level down, inside IKPoints, so a getter and setter pair reaches them.
// The member pointer is a template argument, which lets both lambdas use it without capturing
// anything.
template <Ref<Transform> MyBiker::Points::*M>
void PointField(auto& t, const char* name) {
    t.template Property<Ref<Transform>>(
        name, [](const MyBiker& b) { return b.IKPoints.*M; },
        [](MyBiker& b, Ref<Transform> v) { b.IKPoints.*M = v; });
}

Registration<MyBiker, Behaviour> myBikerType("MyBiker", [](auto& t) {
    t.Field("animator", &MyBiker::animator);
    t.Field("myBike", &MyBiker::myBike);
    t.Field("player", &MyBiker::player);
    PointField<&MyBiker::Points::rightHand>(t, "IKPoints.rightHand");
    PointField<&MyBiker::Points::leftHand>(t, "IKPoints.leftHand");
    PointField<&MyBiker::Points::rightFoot>(t, "IKPoints.rightFoot");
    PointField<&MyBiker::Points::leftFoot>(t, "IKPoints.leftFoot");
    t.Field("ikActive", &MyBiker::ikActive);
    t.Field("steer", &MyBiker::steer);
    t.Field("speed", &MyBiker::speed);
    t.Field("grounded", &MyBiker::grounded);
    t.Field("rmc", &MyBiker::rmc);
});
}  // namespace

}  // namespace quill
