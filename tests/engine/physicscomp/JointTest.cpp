#include <functional>

#include "PhysicsScene.h"
#include "engine/physics/ConfigurableJoint.h"

namespace quill::test {
namespace {

// A kinematic tow hook driven by code and a heavy load hanging from it on a locked joint.
// Each phase changes the connection through the component, drags the hook 2 m along +x and
// checks whether the load came along (and never dropped).
TEST_F(PhysicsScene, JointConnectedBodyIsSetAndClearedAtRunTime) {
    GameObject* hook = Make("Hook", {0, 2, 0});
    Box(hook, {0.5f, 0.5f, 0.5f});
    Rigidbody* hookBody = Body(hook, true);
    GameObject* load = Make("Load", {0, 0, 0});
    Box(load, {1, 1, 1});
    Body(load)->SetMass(50);
    auto* joint = load->AddComponent<ConfigurableJoint>();
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion,
                     &ConfigurableJoint::SetZMotion, &ConfigurableJoint::SetAngularXMotion,
                     &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
        (joint->*set)(JointMotion::Locked);
    // The anchor lies at y 1. The load's box ends at 0.5 and the hook's starts at 1.75, so they
    // never touch and the joint alone can carry the load.
    joint->SetAnchor({0, 1, 0});
    joint->SetConnectedBody(hookBody);

    struct Phase {
        const char* name;
        std::function<void()> change;
        bool follows;
    };
    const Phase phases[] = {
        {"connected", [] {}, true},
        {"cleared", [&] { joint->SetConnectedBody(nullptr); }, false},
        {"connected again", [&] { joint->SetConnectedBody(hookBody); }, true},
        {"hook disabled", [&] { hookBody->SetEnabled(false); }, false},
        {"hook back", [&] { hookBody->SetEnabled(true); }, true},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        phase.change();
        Frames(1);
        const Vector3 loadFrom = load->transform()->position();
        // Measured anew in each phase, because a phase without the connection leaves the hook 2 m
        // further ahead. Connecting again must keep that wider gap, not pull the load back to the
        // first one.
        const Vector3 offset = loadFrom - hook->transform()->position();
        for (int i = 0; i < 50; ++i) {
            // 50 moves of 0.04 make the 2 m, one move per fixed step.
            hook->transform()->Translate({0.04f, 0, 0}, true);
            Frames(1);
        }
        Frames(10);
        const Vector3 loadTo = load->transform()->position();
        EXPECT_NEAR(loadTo.y, loadFrom.y, 0.05f) << "the load must never drop";
        if (phase.follows) {
            const Vector3 now = loadTo - hook->transform()->position();
            EXPECT_NEAR((now - offset).magnitude(), 0, 0.05f);
            Vector3 anchor, connected;
            joint->GetAnchors(anchor, connected);
            EXPECT_NEAR((anchor - connected).magnitude(), 0, 0.02f);
        } else {
            EXPECT_NEAR(loadTo.x, loadFrom.x, 0.05f) << "held to the world where it was";
        }
    }
    // The connection was last set two phases earlier, so disabling the hook's body must not drop
    // the reference.
    EXPECT_EQ(joint->connectedBody(), hookBody);
    EXPECT_NE(joint->jointId(), kNoId);
}

// Placed by code and connected in the same frame, as a trailer is dropped onto the hitch: the
// joint holds the load where it was put, not where the last step had left it.
TEST_F(PhysicsScene, JointConnectedRightAfterAMoveHoldsTheNewPlace) {
    GameObject* hook = Make("Hook", {0, 2, 0});
    Box(hook, {0.5f, 0.5f, 0.5f});
    Rigidbody* hookBody = Body(hook, true);
    GameObject* load = Make("Load", {0, 0, -3});
    Box(load, {1, 1, 1});
    Body(load)->SetUseGravity(false);
    auto* joint = load->AddComponent<ConfigurableJoint>();
    joint->SetXMotion(JointMotion::Locked);
    joint->SetYMotion(JointMotion::Locked);
    joint->SetZMotion(JointMotion::Locked);
    joint->SetAnchor({0, 1, 0});
    Frames(2);
    load->transform()->SetPosition({0, 1, 0});  // its anchor now on the hook
    joint->SetConnectedBody(hookBody);
    Vector3 anchor, connected;
    joint->GetAnchors(anchor, connected);
    EXPECT_LT((anchor - connected).magnitude(), 1e-3f);
    Frames(30);
    EXPECT_LT((load->transform()->position() - Vector3{0, 1, 0}).magnitude(), 0.01f);
}

TEST_F(PhysicsScene, JointRefusesItsOwnBody) {
    GameObject* go = Make("Solo", {0, 0, 0});
    Rigidbody* body = Body(go);
    auto* joint = go->AddComponent<ConfigurableJoint>();
    EXPECT_THROW(joint->SetConnectedBody(body), std::invalid_argument);
    EXPECT_EQ(joint->connectedBody(), nullptr);
}

}  // namespace
}  // namespace quill::test
