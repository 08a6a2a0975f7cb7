#include <functional>

#include "PhysicsScene.h"

namespace quill::test {
namespace {

using Log = std::vector<std::string>;

// How the moving body is built: its shape on a child (calls go to the child and to the body's
// object) or on the body's own object; moved by code as a kinematic or a dynamic body.
struct Rig {
    const char* name;
    bool shapeOnChild;
    bool kinematic;
};
void PrintTo(const Rig& r, std::ostream* os) {
    *os << r.name;
}

class OneBodySeveralTriggers : public PhysicsScene, public ::testing::WithParamInterface<Rig> {};

// Three static trigger boxes on the x axis: A over -2..2, B over 1..5, C over 9..11.
TEST_P(OneBodySeveralTriggers, EnterAndExitOnBothSides) {
    for (auto [name, x, size] :
         {std::tuple{"A", 0.0f, 4.0f}, {"B", 3.0f, 4.0f}, {"C", 10.0f, 2.0f}}) {
        GameObject* t = Make(name, {x, 0, 0});
        Box(t, {size, size, size}, true);
        Probe(t);
    }
    GameObject* ball = Make("Ball", {-6, 0, 0});
    Body(ball, GetParam().kinematic, false);
    Probe(ball);
    GameObject* shape = ball;
    if (GetParam().shapeOnChild) {
        shape = Make("Shell", {0, 0, 0}, ball);
        Probe(shape);
    }
    Ball(shape, 0.25f);

    const std::string other = shape->name;
    // Every call one crossing makes: the trigger's, the shape's, and the body object's.
    auto crossing = [&](const std::string& trigger, const char* what) {
        const std::string call = std::string(".OnTrigger") + what + "(";
        Log out = {trigger + call + other + ")", other + call + trigger + ")"};
        if (shape != ball) out.push_back("Ball" + call + trigger + ")");
        return out;
    };
    auto join = [](Log a, const Log& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    struct Move {
        float x;
        Log expected;
    };
    const Move path[] = {
        {-6, {}},
        {0, crossing("A", "Enter")},
        {1.5f, crossing("B", "Enter")},
        {1.6f, {}},
        {3, crossing("A", "Exit")},
        {10, join(crossing("B", "Exit"), crossing("C", "Enter"))},
        {20, crossing("C", "Exit")},
        {0, crossing("A", "Enter")},
    };
    for (const Move& m : path) {
        ball->transform()->SetPosition({m.x, 0, 0});
        Frames(3);
        EXPECT_EQ(TakeLog(), Sorted(m.expected)) << "moving to x = " << m.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Rigs, OneBodySeveralTriggers,
                         ::testing::Values(Rig{"KinematicShapeOnChild", true, true},
                                           Rig{"KinematicShapeOnBody", false, true},
                                           Rig{"DynamicShapeOnChild", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball resting inside a trigger; something makes one of them vanish.
struct Scene {
    GameObject* trigger;
    GameObject* ball;
};
struct Vanish {
    const char* name;
    std::function<void(Scene&)> act;
    std::function<void(Scene&)> undo;  // brings it back, when that is possible
};
void PrintTo(const Vanish& v, std::ostream* os) {
    *os << v.name;
}

class NoExitWhenGone : public PhysicsScene, public ::testing::WithParamInterface<Vanish> {};

TEST_P(NoExitWhenGone, AndAFreshEnterWhenBack) {
    Scene s;
    s.trigger = Make("T", {0, 0, 0});
    Box(s.trigger, {4, 4, 4}, true);
    Probe(s.trigger);
    s.ball = Make("Ball", {0, 0, 0});
    Body(s.ball, false, false);
    Ball(s.ball, 0.5f);
    Probe(s.ball);
    Frames(2);
    const Log entered = Sorted({"T.OnTriggerEnter(Ball)", "Ball.OnTriggerEnter(T)"});
    ASSERT_EQ(TakeLog(), entered);

    GetParam().act(s);
    Frames(3);
    EXPECT_EQ(TakeLog(), Log{});
    if (!GetParam().undo) return;
    GetParam().undo(s);
    Frames(2);
    EXPECT_EQ(TakeLog(), entered);
}

const Vanish kVanish[] = {
    {"DestroyBall", [](Scene& s) { Destroy(s.ball); }, nullptr},
    {"DestroyTrigger", [](Scene& s) { Destroy(s.trigger); }, nullptr},
    {"DestroyBallShape", [](Scene& s) { Destroy(s.ball->GetComponent<SphereCollider>()); },
     nullptr},
    {"DeactivateBall", [](Scene& s) { s.ball->SetActive(false); },
     [](Scene& s) { s.ball->SetActive(true); }},
    {"DeactivateTrigger", [](Scene& s) { s.trigger->SetActive(false); },
     [](Scene& s) { s.trigger->SetActive(true); }},
    {"DisableTriggerShape",
     [](Scene& s) { s.trigger->GetComponent<BoxCollider>()->SetEnabled(false); },
     [](Scene& s) { s.trigger->GetComponent<BoxCollider>()->SetEnabled(true); }},
    {"DisableBallShape",
     [](Scene& s) { s.ball->GetComponent<SphereCollider>()->SetEnabled(false); },
     [](Scene& s) { s.ball->GetComponent<SphereCollider>()->SetEnabled(true); }},
    // Without its body the ball is static, and static shapes never trigger.
    {"DisableBallBody", [](Scene& s) { s.ball->GetComponent<Rigidbody>()->SetEnabled(false); },
     [](Scene& s) { s.ball->GetComponent<Rigidbody>()->SetEnabled(true); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, NoExitWhenGone, ::testing::ValuesIn(kVanish),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
