#include <functional>

#include "PhysicsScene.h"
#include "engine/core/Time.h"

namespace quill::test {
namespace {

struct Fall {
    const char* name;
    bool kinematic;
    bool gravity;
    bool enabled;  // the Rigidbody component
    float timeScale;
    bool falls;
};
void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

class Falling : public PhysicsScene, public ::testing::WithParamInterface<Fall> {};

// Half a second of steps; a falling body and the child it carries follow Bullet's integration
// (velocity first, then position: y drops by g dt^2 n(n+1)/2).
TEST_P(Falling, TransformFollowsTheBody) {
    const Fall& f = GetParam();
    Time::timeScale = f.timeScale;
    GameObject* crate = Make("Crate", {3, 10, -2});
    Box(crate, {1, 1, 1});
    Rigidbody* body = Body(crate, f.kinematic, f.gravity);
    body->SetEnabled(f.enabled);
    GameObject* lamp = Make("Lamp", {0, 1, 0}, crate);

    const int steps = 25;
    Frames(steps);
    const float dt = Time::fixedDeltaTime;
    const float drop = f.falls ? -Physics::gravity.y * dt * dt * steps * (steps + 1) / 2 : 0;
    const Vector3 p = crate->transform()->position();
    EXPECT_NEAR(p.y, 10 - drop, 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.z, -2);
    EXPECT_NEAR(lamp->transform()->position().y, 11 - drop, 1e-3f);
    if (body->bodyId() != kNoId) {
        EXPECT_EQ(body->position().y, p.y);
    }
    EXPECT_NEAR(body->velocity().y, f.falls ? Physics::gravity.y * dt * steps : 0, 1e-3f);
}

const Fall kFalls[] = {
    {"Dynamic", false, true, true, 1, true},
    {"WithoutGravity", false, false, true, 1, false},
    {"Kinematic", true, true, true, 1, false},
    {"RigidbodyDisabled", false, true, false, 1, false},
    {"TimeStopped", false, true, true, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Falling, ::testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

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
        const Vector3 target{-1.5f + 0.05f * float(i), 0, 0};
        GetParam().move(*paddleBody, target);
        Frames(1);
        EXPECT_FLOAT_EQ(paddle->transform()->position().x, target.x) << "frame " << i;
    }
    EXPECT_GT(crate->transform()->position().x, 0.9f);  // ahead of the paddle's face at 1.0
    EXPECT_GT(crateBody->velocity().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KinematicPush,
    ::testing::Values(
        Push{"Transform", [](Rigidbody& r, const Vector3& p) { r.transform()->SetPosition(p); }},
        Push{"MovePosition", [](Rigidbody& r, const Vector3& p) { r.MovePosition(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, CodeTeleportsADynamicBodyKeepingItsVelocity) {
    GameObject* puck = Make("Puck", {0, 0, 0});
    Ball(puck, 0.5f);
    Rigidbody* body = Body(puck, false, false);
    body->SetVelocity({2, 0, 0});
    Frames(10);
    const float dt = Time::fixedDeltaTime;
    EXPECT_NEAR(puck->transform()->position().x, 2 * dt * 10, 1e-4f);
    puck->transform()->SetPosition({100, 5, 0});
    Frames(1);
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
    EXPECT_EQ(PhysicsSystem::Get().worldIfAny()->StepCount(), 5u);
}

// Settings given before the body exists are the body's when it appears.
TEST_F(PhysicsScene, SettingsWaitForTheBody) {
    GameObject* go = Make("Late", {0, 0, 0});
    go->SetActive(false);
    Box(go, {1, 1, 1});
    Rigidbody* body = Body(go, false, false);
    body->SetMass(42);
    body->SetVelocity({0, 3, 0});
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(body->bodyId(), kNoId);
    go->SetActive(true);
    ASSERT_NE(body->bodyId(), kNoId);
    EXPECT_FLOAT_EQ(PhysicsSystem::Get().world().GetMass(body->bodyId()), 42);
    EXPECT_EQ(PhysicsSystem::Get().world().GetConstraints(body->bodyId()),
              RigidbodyConstraints::FreezePositionY);
    body->AddForce({0, 0, 42}, ForceMode::Impulse);  // 1 m/s along z
    Frames(1);
    EXPECT_NEAR(body->velocity().z, 1, 1e-4f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0);  // y frozen despite the 3 m/s
}

}  // namespace
}  // namespace quill::test
