/*
 * Checks delayed calls, repeating calls and coroutines against game time, at normal speed and at
 * two very slow time scales. Each test ticks the world in fixed 1/60 s frames and compares what
 * happened with the scaled clock, so the limits are built from scaledFrame() rather than from
 * frame counts. The clock must start at zero after the reset, since due times are compared with it
 * directly.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/script/Scheduler.h"

namespace quill::test {
namespace {

// Records the scaled time of each step a routine takes.
class Stepper : public Behaviour {
public:
    std::vector<double> steps;
    int loops = 0;
    Routine Wait(float seconds) {
        steps.push_back(Time::time);
        co_await WaitForSeconds(seconds);
        steps.push_back(Time::time);
    }
    Routine Loop() {
        // Has no end of its own: it takes one turn per frame until something stops it, so loops
        // counts its turns.
        for (;;) {
            ++loops;
            co_yield nullptr;
        }
    }
    Routine Outer() {
        steps.push_back(1);
        co_await Inner();
        steps.push_back(3);
    }
    Routine Inner() {
        co_await WaitForSeconds(0.1);
        steps.push_back(2);
    }
};

// Only routines started by name need an entry; Inner is awaited directly from Outer.
Registration<Stepper, Behaviour> stepperType("Stepper", [](auto& t) {
    t.Method("Wait", &Stepper::Wait);
    t.Method("Loop", &Stepper::Loop);
    t.Method("Outer", &Stepper::Outer);
});

constexpr double kFrame = 1.0 / 60;

class Scheduling : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::timeScale = GetParam();
    }
    void TearDown() override { World::Get().Reset(); }
    // Runs frames until `done` or the scaled-time budget is spent.
    void RunUntil(const std::function<bool()>& done, double scaledSeconds) {
        while (!done() && Time::time < scaledSeconds) World::Get().Tick(kFrame);
    }
    // The game time one frame adds. At scale 0.01 it is about 0.000167 s, so a delay of 0.01 s
    // takes about 60 frames.
    double scaledFrame() const { return float(kFrame) * GetParam(); }
};

TEST_P(Scheduling, DelayedCallFiresOnTheFirstFrameItIsDue) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    const double delay = 0.01;
    p->Invoke("Ping", float(delay));
    EXPECT_TRUE(p->IsInvoking("Ping"));
    double firedAt = -1;
    RunUntil(
        [&] {
            // The condition runs before each tick, so this reads the clock as the tick that fired
            // the call left it.
            if (p->pings && firedAt < 0) firedAt = Time::time;
            return p->pings > 0;
        },
        1);
    ASSERT_EQ(p->pings, 1);
    EXPECT_GE(firedAt, delay - 1e-9);
    // Less than one frame late means that no earlier frame was already due.
    EXPECT_LT(firedAt, delay + scaledFrame() + 1e-9);
    EXPECT_FALSE(p->IsInvoking("Ping"));
}

TEST_P(Scheduling, RepeatingCallKeepsItsRateWhileDisabledAndStopsOnCancel) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    // Due every 3.5 frames of game time: at 0, 3.5, 7, 10.5, 14 and 17.5 frames.
    const double f = scaledFrame();
    p->InvokeRepeating("Ping", 0, float(3.5 * f));
    p->SetEnabled(false);
    RunUntil([] { return false; }, 19.5 * f);
    // The run ends after 20 frames, and a seventh call would be due at frame 21. The half-frame
    // limit keeps rounding from changing the count.
    EXPECT_EQ(p->pings, 6);
    p->CancelInvoke("Ping");
    int before = p->pings;
    RunUntil([] { return false; }, 40 * f);
    EXPECT_EQ(p->pings, before);
}

TEST_P(Scheduling, RoutineWaitsScaledSecondsAndChildRoutinesAreAwaited) {
    auto* s = GameObject::Create("A")->AddComponent<Stepper>();
    s->StartCoroutine(s->Wait(0.01f));
    ASSERT_EQ(s->steps.size(), 1u);  // ran at once up to its first wait
    RunUntil([&] { return s->steps.size() == 2; }, 1);
    ASSERT_EQ(s->steps.size(), 2u);
    EXPECT_GE(s->steps[1] - s->steps[0], 0.01 - 1e-9);
    EXPECT_LT(s->steps[1] - s->steps[0], 0.01 + scaledFrame() + 1e-9);

    s->steps.clear();
    s->StartCoroutine("Outer");
    EXPECT_EQ(s->steps, (std::vector<double>{1}));
    // The limit is a clock reading, not a duration, so it must lie beyond the time the first half
    // used.
    RunUntil([&] { return s->steps.size() == 3; }, 2);
    EXPECT_EQ(s->steps, (std::vector<double>{1, 2, 3}));
}

TEST_P(Scheduling, StopByNameAndRoutinesEndWithTheirObjectNotTheirComponent) {
    auto* s = GameObject::Create("A")->AddComponent<Stepper>();
    s->StartCoroutine("Loop");
    for (int i = 0; i < 3; ++i) World::Get().Tick(kFrame);
    // One turn at the start and one for each of the three frames.
    EXPECT_EQ(s->loops, 4);
    s->StopCoroutine("Loop");
    World::Get().Tick(kFrame);
    EXPECT_EQ(s->loops, 4);

    s->StartCoroutine("Loop");
    s->SetEnabled(false);  // a disabled component's routines go on
    World::Get().Tick(kFrame);
    // The restart adds a turn at once and the frame adds another: 4 + 2 = 6.
    EXPECT_EQ(s->loops, 6);
    s->gameObject()->SetActive(false);  // an inactive object's do not
    s->gameObject()->SetActive(true);
    World::Get().Tick(kFrame);
    // Switching the object back on does not revive the routine.
    EXPECT_EQ(s->loops, 6);
    EXPECT_EQ(Scheduler::Get().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, Scheduling, ::testing::Values(1.0f, 0.01f, 0.0001f),
                         [](const auto& info) {
                             // Test names cannot hold a decimal point, so 0.01 becomes x0_01.
                             return info.param == 1.0f    ? "x1"
                                    : info.param == 0.01f ? "x0_01"
                                                          : "x0_0001";
                         });

}  // namespace
}  // namespace quill::test
