/*
 * Tests how Rigidbody components, their Transforms and the physics world behind them stay in step.
 * The tests build objects with the PhysicsScene helpers, run frames of one fixed step each, and
 * compare the Transform, the component's own values and sometimes the world's. Data goes both
 * ways: code changes reach the body at the next step, and the step's result comes back to the
 * Transform. A body id of kNoId means that the component has no body in the world at that moment.
 */
#include <functional>

#include "PhysicsScene.h"
#include "engine/core/Time.h"

namespace quill::test {
namespace {

struct Fall {
    const char* name;
    bool kinematic;
    bool useGravity;
    bool enabled;  // the Rigidbody component
    float timeScale;
    float gravityY;  // Physics::gravity.y, set before the run
    bool falls;
};
// GoogleTest finds this overload by its name and shows the case's name in messages, instead of the
// bytes of the struct.
void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

// PhysicsScene is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in the Test base class a second time.
class Falling : public PhysicsScene, public ::testing::WithParamInterface<Fall> {};

// Half a second of steps; a falling body and the child it carries follow Bullet's integration
// (velocity first, then position: y drops by g dt^2 n(n+1)/2).
TEST_P(Falling, TransformFollowsTheBody) {
    const Fall& f = GetParam();
    Time::timeScale = f.timeScale;
    Physics::gravity = {0, f.gravityY, 0};
    GameObject* crate = Make("Crate", {3, 10, -2});
    Box(crate, {1, 1, 1});
    Rigidbody* body = Body(crate, f.kinematic, f.useGravity);
    body->SetEnabled(f.enabled);
    GameObject* lamp = Make("Lamp", {0, 1, 0}, crate);

    const int steps = 25;
    Frames(steps);
    const float dt = Time::fixedDeltaTime;
    // With g = 9.81, dt = 0.02 and 25 steps this is 9.81 * 0.0004 * 325 = 1.275 m, so the crate
    // ends near 8.725 and the lamp near 9.725. Gravity at -25 gives 3.25 m.
    const float drop = f.falls ? -Physics::gravity.y * dt * dt * steps * (steps + 1) / 2 : 0;
    const Vector3 p = crate->transform()->position();
    EXPECT_NEAR(p.y, 10 - drop, 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.z, -2);
    EXPECT_NEAR(lamp->transform()->position().y, 11 - drop, 1e-3f);
    // A disabled Rigidbody may have no body to compare with. Where there is one, the Transform
    // must hold the very same value, hence no tolerance.
    if (body->bodyId() != kNoId) {
        EXPECT_EQ(body->position().y, p.y);
    }
    // The speed grows by g * dt in each step: 25 steps of 0.02 s give -4.905 m/s.
    EXPECT_NEAR(body->velocity().y, f.falls ? Physics::gravity.y * dt * steps : 0, 1e-3f);
}

const Fall kFalls[] = {
    {"Dynamic", false, true, true, 1, -9.81f, true},
    {"StrongerGravity", false, true, true, 1, -25, true},
    {"WithoutGravity", false, false, true, 1, -9.81f, false},
    {"Kinematic", true, true, true, 1, -9.81f, false},
    {"RigidbodyDisabled", false, true, false, 1, -9.81f, false},
    {"TimeStopped", false, true, true, 0, -9.81f, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Falling, ::testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

// One way of moving a kinematic body. The target is an absolute position, given anew before each
// frame.
struct Push {
    const char* name;
    std::function<void(Rigidbody&, const Vector3&)> move;
};
void PrintTo(const Push& p, std::ostream* os) {
    *os << p.name;
}

class KinematicPush : public PhysicsScene, public ::testing::WithParamInterface<Push> {};

// A kinematic paddle driven by code sweeps 2 m along +x through a crate floating in its way.
TEST_P(KinematicPush, MovesWhatIsInTheWay) {
    GameObject* paddle = Make("Paddle", {-1.5f, 0, 0});
    Box(paddle, {1, 2, 2});
    Rigidbody* paddleBody = Body(paddle, true, false);
    GameObject* crate = Make("Crate", {0, 0, 0});
    Box(crate, {1, 1, 1});
    Rigidbody* crateBody = Body(crate, false, false);

    for (int i = 1; i <= 40; ++i) {
        // 0.05 m per frame of 0.02 s is 2.5 m/s. The paddle's face starts at -1.0 and the crate's
        // near side is at -0.5, so they meet at about the tenth frame.
        const Vector3 target{-1.5f + 0.05f * float(i), 0, 0};
        GetParam().move(*paddleBody, target);
        Frames(1);
        EXPECT_FLOAT_EQ(paddle->transform()->position().x, target.x) << "frame " << i;
    }
    EXPECT_GT(crate->transform()->position().x, 0.9f);  // ahead of the paddle's face at 1.0
    // Shows that the crate was given speed by the paddle, not merely shifted out of the overlap.
    EXPECT_GT(crateBody->velocity().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KinematicPush,
    ::testing::Values(
        Push{"Transform", [](Rigidbody& r, const Vector3& p) { r.transform()->SetPosition(p); }},
        Push{"MovePosition", [](Rigidbody& r, const Vector3& p) { r.MovePosition(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Move* go to the body at the next step and reach the Transform after it, kinematic or not.
TEST_F(PhysicsScene, MovesArriveAfterTheStep) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        GameObject* go = Make("Mover", {0, 0, 0});
        Box(go, {1, 1, 1});
        Rigidbody* body = Body(go, kinematic, false);
        const Vector3 to{1, 2, 3};
        const Quaternion turn = Quaternion::Euler(0, 30, 0);
        body->MovePosition(to);
        body->MoveRotation(turn);
        // The call alone must leave the Transform untouched; only the frame below may move it.
        EXPECT_EQ(go->transform()->position(), Vector3::zero());
        Frames(1);
        EXPECT_EQ(go->transform()->position(), to);
        EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), turn), 0.01f);
        EXPECT_EQ(body->position(), to);
        Destroy(go);
        // Gives the removal a frame before the next mover is made in the same place, where the two
        // boxes would overlap.
        Frames(1);
    }
}

TEST_F(PhysicsScene, CodeTeleportsADynamicBodyKeepingItsVelocity) {
    GameObject* puck = Make("Puck", {0, 0, 0});
    Ball(puck, 0.5f);
    Rigidbody* body = Body(puck, false, false);
    body->SetVelocity({2, 0, 0});
    Frames(10);
    const float dt = Time::fixedDeltaTime;
    // Without gravity the puck glides 2 * 0.02 * 10 = 0.4 m.
    EXPECT_NEAR(puck->transform()->position().x, 2 * dt * 10, 1e-4f);
    puck->transform()->SetPosition({100, 5, 0});
    Frames(1);
    // The teleport is taken over before the step moves the body, so one step of travel comes on
    // top: 100.04.
    EXPECT_NEAR(puck->transform()->position().x, 100 + 2 * dt, 1e-4f);
    EXPECT_FLOAT_EQ(puck->transform()->position().y, 5);
    EXPECT_NEAR(body->velocity().x, 2, 1e-4f);
}

TEST_F(PhysicsScene, ResetDropsTheWorldAndAFreshOneWorks) {
    GameObject* a = Make("A", {0, 0, 0});
    Box(a, {1, 1, 1});
    Body(a);
    Frames(1);
    ASSERT_NE(PhysicsSystem::Get().worldIfAny(), nullptr);
    World::Get().Reset();
    EXPECT_EQ(PhysicsSystem::Get().worldIfAny(), nullptr);

    GameObject* b = Make("B", {0, 0, 0});
    Box(b, {1, 1, 1});
    Body(b);
    Frames(5);
    EXPECT_LT(b->transform()->position().y, 0);
    // The first world had already made one step, so a count of 5 rather than 6 shows that this one
    // is new.
    EXPECT_EQ(PhysicsSystem::Get().worldIfAny()->StepCount(), 5u);
}

// Settings given before the body exists are the body's when it appears.
TEST_F(PhysicsScene, SettingsWaitForTheBody) {
    GameObject* go = Make("Late", {0, 0, 0});
    // Deactivated before the components are added, so that no body is made for them yet.
    go->SetActive(false);
    Box(go, {1, 1, 1});
    Rigidbody* body = Body(go, false, false);
    body->SetMass(42);
    body->SetVelocity({0, 3, 0});
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(body->bodyId(), kNoId);
    go->SetActive(true);
    // The body must be there as soon as the object is active, with no frame between; the world is
    // asked directly for the stored settings.
    ASSERT_NE(body->bodyId(), kNoId);
    EXPECT_FLOAT_EQ(PhysicsSystem::Get().world().GetMass(body->bodyId()), 42);
    EXPECT_EQ(PhysicsSystem::Get().world().GetConstraints(body->bodyId()),
              RigidbodyConstraints::FreezePositionY);
    body->AddForce({0, 0, 42}, ForceMode::Impulse);  // 1 m/s along z
    Frames(1);
    EXPECT_NEAR(body->velocity().z, 1, 1e-4f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0);  // y frozen despite the 3 m/s
}

// Each call on a body turned a quarter about y (so its forward is world +x), mass 2, as
// velocity changes: what it leaves in the linear and angular velocity.
struct Kick {
    const char* name;
    std::function<void(Rigidbody&)> call;
    Vector3 velocity, angularVelocity;
};
void PrintTo(const Kick& k, std::ostream* os) {
    *os << k.name;
}

class Kicks : public PhysicsScene, public ::testing::WithParamInterface<Kick> {};

// No frame runs between the call and the checks, so each call must show in the velocities at once,
// and gravity or drag can't blur the numbers.
TEST_P(Kicks, ChangeTheVelocities) {
    GameObject* go = Make("Ball", {0, 0, 0});
    go->transform()->SetEulerAngles({0, 90, 0});
    Ball(go, 0.5f);
    Rigidbody* body = Body(go, false, false);
    body->SetMass(2);
    body->SetAngularDrag(0);
    Physics::SyncTransforms();  // the ball's shape gives the body its inertia
    GetParam().call(*body);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(body->velocity()[i], GetParam().velocity[i], 1e-4f) << i;
        EXPECT_NEAR(body->angularVelocity()[i], GetParam().angularVelocity[i], 1e-4f) << i;
    }
}

const Kick kKicks[] = {
    {"Impulse",
     [](Rigidbody& r) {
         // Divided by the mass: 4 / 2 = 2 m/s. The next case passes the same vector as a velocity
         // change, which ignores the mass and gives 4.
         r.AddForce({0, 4, 0}, ForceMode::Impulse);
     },
     {0, 2, 0},
     {}},
    {"VelocityChange",
     [](Rigidbody& r) {
         r.AddForce({0, 4, 0}, ForceMode::VelocityChange);
     },
     {0, 4, 0},
     {}},
    {"RelativeForce",
     [](Rigidbody& r) {
         // The quarter turn takes the body's own z axis to world +x, so 3 along local z comes out
         // as 3 along x. The relative torque below turns over in the same way.
         r.AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
     },
     {3, 0, 0},
     {}},
    {"Torque",
     [](Rigidbody& r) {
         r.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
     },
     {},
     {0, 5, 0}},
    {"RelativeTorque",
     [](Rigidbody& r) {
         r.AddRelativeTorque({0, 0, 5}, ForceMode::VelocityChange);
     },
     {},
     {5, 0, 0}},
    {"SetDirectly",
     [](Rigidbody& r) {
         r.SetVelocity({1, 2, 3});
         r.SetAngularVelocity({0, 1, 0});
     },
     {1, 2, 3},
     {0, 1, 0}},
    // Frozen axes keep nothing.
    {"SetWithFrozenAxes",
     [](Rigidbody& r) {
         // Comes before the velocities, so the frozen y of the linear and x of the angular
         // velocity must read zero without a step.
         r.SetConstraints(RigidbodyConstraints::FreezePositionY |
                          RigidbodyConstraints::FreezeRotationX);
         r.SetVelocity({1, 2, 3});
         r.SetAngularVelocity({4, 5, 0});
     },
     {1, 0, 3},
     {0, 5, 0}},
};

INSTANTIATE_TEST_SUITE_P(Calls, Kicks, ::testing::ValuesIn(kKicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, SpinningBodyPointVelocityAndCentreOfMass) {
    GameObject* go = Make("Wheel", {0, 0, 0});
    Box(go, {2, 2, 2});
    Rigidbody* body = Body(go, false, false);
    body->SetAngularVelocity({0, 1, 0});
    // A point one metre out along +x moves at 1 m/s about y (left-handed: towards -z).
    const Vector3 v = body->GetPointVelocity({1, 0, 0});
    EXPECT_NEAR(v.z, -1, 1e-4f);
    // The object is neither turned nor moved, so the local point and the world point are the same
    // and give the same speed.
    EXPECT_NEAR(body->GetRelativePointVelocity({1, 0, 0}).z, -1, 1e-4f);
    // Setting a centre by hand also switches the automatic one off. The reset below brings back
    // the middle of the box.
    body->SetCenterOfMass({0, -0.5f, 0});
    EXPECT_FALSE(body->automaticCenterOfMass());
    EXPECT_NEAR(body->worldCenterOfMass().y, -0.5f, 1e-5f);
    body->ResetCenterOfMass();
    EXPECT_NEAR(body->centerOfMass().y, 0, 1e-5f);
}

TEST_F(PhysicsScene, SleepAndWakeUp) {
    GameObject* go = Make("Crate", {0, 0, 0});
    Box(go, {1, 1, 1});
    Rigidbody* body = Body(go);
    Frames(1);
    EXPECT_FALSE(body->IsSleeping());
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Frames(10);
    // Whatever the sleep left as the pose, Transform and body must still agree on it.
    EXPECT_FLOAT_EQ(go->transform()->position().y, body->position().y);
    EXPECT_TRUE(body->IsSleeping()) << "nothing touched it";
    const float y = go->transform()->position().y;
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    Frames(10);
    // Ten steps from rest under 9.81 drop 9.81 * 0.0004 * 55 = 0.22 m, so 0.1 is passed even if
    // the sleep took away the earlier speed.
    EXPECT_LT(go->transform()->position().y, y - 0.1f) << "falls again";
}

// The Transform gets each step's pose; the pose for drawing lies between the last two.
TEST_F(PhysicsScene, InterpolatedPoseIsForDrawingOnly) {
    GameObject* go = Make("Drop", {0, 100, 0});
    Ball(go, 0.5f);
    Rigidbody* body = Body(go);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    float lastStepY = go->transform()->position().y;
    for (int frame = 0; frame < 30; ++frame) {
        const float before = go->transform()->position().y;
        // A frame of 1/60 s is shorter than the 0.02 s step, so some frames run no step and none
        // runs two. This is what makes the drawn pose differ from the Transform's.
        World::Get().Tick(1.0 / 60);
        const float now = go->transform()->position().y;
        // Moves on only when a step ran; in a frame without one the older of the last two poses
        // stays the upper bound. As the ball falls, the drawn height must lie between the new pose
        // and that one.
        if (now != before) lastStepY = before;
        EXPECT_EQ(now, body->position().y);
        Vector3 p;
        Quaternion q;
        body->GetInterpolatedPose(p, q);
        EXPECT_LE(p.y, lastStepY + 1e-4f) << frame;
        EXPECT_GE(p.y, now - 1e-4f) << frame;
    }
    EXPECT_LT(go->transform()->position().y, 100);
}

}  // namespace
}  // namespace quill::test
