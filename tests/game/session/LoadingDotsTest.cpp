// The loading screen's bouncing dots: period, the raised repeat time, order and deactivation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/session/LoadingDots.h"

namespace quill::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// Builds a screen with its dots and steps the world at a fixed frame, so bounce times can be read
// from the dots' heights.
class Dots : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    // An inactive screen holding the animation, with `count` dots beside it at heights 0.
    LoadingDots* Make(int count, float repeatTime, float bounceTime = 0.25f) {
        screen = GameObject::Create("Screen");
        // The screen is made inactive before the component is added, so the times and the dot list
        // are in place before a test activates it.
        screen->SetActive(false);
        auto* dots = screen->AddComponent<LoadingDots>();
        dots->repeatTime = repeatTime;
        dots->bounceTime = bounceTime;
        for (int i = 0; i < count; ++i) {
            GameObject* dot = GameObject::Create("Dot" + std::to_string(i));
            dot->transform()->SetPosition({float(i) * 20, 0, 0});
            dots->dots.push_back(dot);
            dotObjects.push_back(dot);
        }
        return dots;
    }
    float Height(int i) const { return dotObjects[i]->transform()->position().y; }

    // Runs `seconds` of frames and returns the times at which dot `i` left the ground.
    std::vector<double> Rises(double seconds, int i = 0) {
        std::vector<double> at;
        float previous = Height(i);
        // The end is compared with a small margin because summed steps of 1/60 s are not exact,
        // and rounding could otherwise add a frame.
        const double end = Time::time + seconds;
        while (Time::time < end - 1e-9) {
            World::Get().Tick(kFrame);
            const float h = Height(i);
            // A rise is a step from exactly 0 to above 0, so a dot already in the air when the
            // call starts is not counted until it has landed and left again.
            if (previous == 0 && h > 0) at.push_back(Time::time);
            previous = h;
        }
        return at;
    }
    // Gives one gap fewer than there are times, and none for a single time. Callers assert at
    // least two rises first, or their loops would check nothing.
    static std::vector<double> Gaps(const std::vector<double>& times) {
        std::vector<double> out;
        for (size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1]);
        return out;
    }

    GameObject* screen = nullptr;
    std::vector<GameObject*> dotObjects;
};

struct PeriodCase {
    const char* name;
    float repeatTime;
    double firstPeriod;
    float repeatAfterStart;
    double laterPeriod;
};
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}
class DotsPeriod : public Dots, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(DotsPeriod, FirstActivationUsesTheGivenTimeLaterOnesTheRaisedOne) {
    const PeriodCase& c = GetParam();
    LoadingDots* dots = Make(4, c.repeatTime);
    screen->SetActive(true);
    // 4.2 s is long enough for two rises even at the 2 s period.
    const std::vector<double> first = Rises(4.2);
    EXPECT_FLOAT_EQ(dots->repeatTime, c.repeatAfterStart);
    ASSERT_GE(first.size(), 2u);
    // Rises are seen only at frame ends, so a gap may be off by up to one frame.
    for (double gap : Gaps(first)) EXPECT_NEAR(gap, c.firstPeriod, kFrame + 1e-6);

    screen->SetActive(false);
    Rises(3);  // lets the last cycle land
    screen->SetActive(true);
    const std::vector<double> later = Rises(4.2);
    ASSERT_GE(later.size(), 2u);
    for (double gap : Gaps(later)) EXPECT_NEAR(gap, c.laterPeriod, kFrame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, DotsPeriod,
                         ::testing::Values(PeriodCase{"ShortRepeatIsRaised", 0.5f, 0.5, 1.0f, 1.0},
                                           PeriodCase{"LongRepeatIsKept", 2.0f, 2.0, 2.0f, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dots, EachDotRisesHalfABounceAfterItsNeighbourAndLandsWhereItStarted) {
    // A repeat time of 5 s keeps a second cycle out of the 1.5 s watched below, so each peak and
    // landing belongs to a single bounce.
    LoadingDots* dots = Make(4, 5);
    screen->SetActive(true);
    // -1 means not risen yet, so only the first frame in the air is recorded.
    std::vector<double> firstRise(4, -1);
    std::vector<float> peak(4, 0);
    const double start = Time::time;
    while (Time::time - start < 1.5) {
        World::Get().Tick(kFrame);
        for (int i = 0; i < 4; ++i) {
            if (firstRise[i] < 0 && Height(i) > 0) firstRise[i] = Time::time;
            peak[i] = std::max(peak[i], Height(i));
        }
    }
    // With the default bounce time of 0.25 s this is 0.125 s, so dot 3 should rise 0.375 s after
    // dot 0.
    const double half = dots->bounceTime * 0.5;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("dot " + std::to_string(i));
        EXPECT_NEAR(firstRise[i] - firstRise[0], half * i, kFrame + 1e-6);
        EXPECT_NEAR(peak[i], dots->bounceHeight, 1e-4);
        EXPECT_NEAR(Height(i), 0, 1e-4);
        EXPECT_FLOAT_EQ(dotObjects[i]->transform()->position().x, float(i) * 20);
    }
}

TEST_F(Dots, MadeInactiveMidCycleStartsNoMoreButLetsStartedBouncesFinish) {
    Make(4, 0.5f);
    screen->SetActive(true);
    Rises(0.1);  // dot 0 is in the air, dot 3 still waits for its turn
    screen->SetActive(false);
    // Dot 3 is due about 0.375 s into the cycle, after the screen was switched off at 0.1 s, and
    // this 0.6 s window covers that moment.
    const std::vector<double> rises = Rises(0.6, 3);
    EXPECT_EQ(rises.size(), 1u) << "the last dot's bounce was already under way";
    EXPECT_TRUE(Rises(3, 0).empty()) << "no cycle after the screen went away";
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Height(i), 0, 1e-4);
}

TEST_F(Dots, AMissingDotIsAnErrorNamingIt) {
    LoadingDots* dots = Make(2, 1);
    // The slot in the dots list stays and only its object goes, which is why the error can name
    // index 1.
    Destroy(dotObjects[1]);
    World::Get().Tick(kFrame);
    try {
        // Called directly because the screen is still inactive. FAIL returns from the test and
        // does not throw, so it cannot be mistaken for the expected exception.
        dots->Animate();
        FAIL() << "a missing dot went unnoticed";
    } catch (const NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "LoadingDots on 'Screen': dots[1] is missing");
    }
}

}  // namespace
}  // namespace quill::test
