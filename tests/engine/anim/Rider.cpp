/*
 * Drives left-hand IK, and left-foot IK when pinned, from the rider's target fields, and records
 * each callback in a shared log and the animator's position in a list of step times.
 */
#include "AnimFixture.h"

namespace quill::test {

// Function-local static: every Rider appends to the same list, which keeps its entries until
// someone clears it.
std::vector<std::string>& Rider::log() {
    static std::vector<std::string> l;
    return l;
}

void Rider::OnAnimatorIK(int layer) {
    log().push_back("IK:" + std::to_string(layer));
    auto* a = GetComponent<Animator>();
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
    a->SetIKPosition(AvatarIKGoal::LeftHand, handTarget);
    a->SetIKRotation(AvatarIKGoal::LeftHand, handRotation);
    if (pinFoot) {
        a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
        a->SetIKPosition(AvatarIKGoal::LeftFoot, handTarget * 2.0f);
    }
}

void Rider::OnStep() {
    log().push_back("OnStep");
    stepTimes.push_back(GetComponent<Animator>()->normalizedTime());
}

namespace {
Registration<Rider, Behaviour> riderType("Rider", [](auto& t) {
    t.Method("OnStep", &Rider::OnStep);
    t.Method("Hit", &Rider::Hit);
});
}  // namespace

}  // namespace quill::test
