#include <cmath>
#include <stdexcept>

#include "PhysicsScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace quill::test {
namespace {

class DroppedBall : public PhysicsScene, public ::testing::WithParamInterface<float> {};

// A ball (body on "Ball", shape on its child "Shell") dropped from a height onto static ground
// whose top is at y = 0.
TEST_P(DroppedBall, BothSidesGetEnterWithTheImpactSpeedThenExitWhenLifted) {
    const float height = GetParam();
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    auto* groundProbe = Probe(ground);
    GameObject* ball = Make("Ball", {0, height + 0.5f, 0});
    Rigidbody* body = Body(ball);
    auto* ballProbe = Probe(ball);
    GameObject* shell = Make("Shell", {0, 0, 0}, ball);
    Ball(shell, 0.5f);
    auto* shellProbe = Probe(shell);

    int frames = 0;
    while (groundProbe->calls == 0 && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(TakeLog(), Sorted({"Ground.OnCollisionEnter(Shell)", "Ball.OnCollisionEnter(Ground)",
                                 "Shell.OnCollisionEnter(Ground)"}));

    // Free fall from rest: the approach speed lies within a step's worth of gravity of
    // sqrt(2 g h).
    const float g = -Physics::gravity.y;
    const float expected = std::sqrt(2 * g * height);
    const float slack = 2 * g * Time::fixedDeltaTime;
    const Collision& seenByBall = ballProbe->lastCollision;
    const Collision& seenByGround = groundProbe->lastCollision;
    EXPECT_NEAR(seenByBall.relativeVelocity.y, expected, slack);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -seenByBall.relativeVelocity.y, 1e-4);
    EXPECT_EQ(shellProbe->lastCollision.relativeVelocity.y, seenByBall.relativeVelocity.y);

    // Each side sees the other: the ground sees the ball's object and body, not its shell.
    EXPECT_EQ(seenByGround.gameObject.get(), ball);
    EXPECT_EQ(seenByGround.transform.get(), ball->transform());
    EXPECT_EQ(seenByGround.collider.get(), shell->GetComponent<SphereCollider>());
    EXPECT_EQ(seenByGround.rigidbody.get(), body);
    EXPECT_EQ(seenByBall.gameObject.get(), ground);
    EXPECT_EQ(seenByBall.rigidbody.get(), nullptr);
    ASSERT_EQ(seenByBall.contactCount(), 1);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0, 0.05);
    EXPECT_GT(seenByBall.GetContact(0).normal.y, 0.99f);  // from the ground towards the ball
    EXPECT_LT(seenByGround.GetContact(0).normal.y, -0.99f);
    EXPECT_EQ(seenByGround.GetContact(0).thisCollider.get(), ground->GetComponent<BoxCollider>());

    Frames(20);
    TakeLog();  // bounces, if any
    ball->transform()->SetPosition({0, 5, 0});
    Frames(2);
    EXPECT_EQ(TakeLog(), Sorted({"Ground.OnCollisionExit(Shell)", "Ball.OnCollisionExit(Ground)",
                                 "Shell.OnCollisionExit(Ground)"}));
    EXPECT_EQ(ballProbe->lastCollision.contactCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, DroppedBall, ::testing::Values(0.5f, 2.0f, 6.0f),
                         [](const auto& info) {
                             return "Height" + std::to_string(int(info.param * 10)) + "dm";
                         });

// A handler that destroys what it hit and then throws.
class Smasher : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override {
        Destroy(c.gameObject.get());
        throw std::runtime_error("smashed");
    }
};

// The ground's shape is made first, so the ground hears of the contact first: its first probe,
// then the smasher; the second probe and the ball (gone by then) hear nothing, the throw is
// logged and the frame goes on.
TEST_F(PhysicsScene, CallsAreGuardedAndStopOnceAColliderIsGone) {
    std::vector<std::string> errors;
    const int capture = Debug::AddCapture([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    Probe(ground);
    ground->AddComponent<Smasher>();
    Probe(ground);
    GameObject* ball = Make("Ball", {0, 0.6f, 0});
    Body(ball);
    Ball(ball, 0.5f);
    Probe(ball);
    Frames(20);
    Debug::RemoveCapture(capture);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Ground.OnCollisionEnter(Ball)"});
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OnCollisionEnter on 'Ground': smashed"), std::string::npos)
        << errors[0];
}

}  // namespace
}  // namespace quill::test
