#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "game/mission/TrafficLightSystem.h"

namespace quill::test {
namespace {

constexpr double kLightsFrame = 1.0 / 60;

class LightsTimeline : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) problems.push_back(line);
        });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
    }

    // The junction as a scene sets it up: state 0 shown, the other states hidden.
    TrafficLightSystem* MakeJunction(int states = TrafficLightSystem::kStates) {
        GameObject* root = GameObject::Create("Junction");
        auto* lights = root->AddComponent<TrafficLightSystem>();
        for (int i = 0; i < states; ++i) {
            GameObject* s = GameObject::Create("State" + std::to_string(i));
            s->transform()->SetParent(root->transform(), false);
            s->SetActive(i == 0);
            lights->trafficLights.push_back(s);
        }
        return lights;
    }
    // The indices of the state objects shown now.
    static std::vector<int> Shown(const TrafficLightSystem* lights) {
        std::vector<int> out;
        for (size_t i = 0; i < lights->trafficLights.size(); ++i)
            if (lights->trafficLights[i]->activeSelf()) out.push_back(int(i));
        return out;
    }
    static void RunUntil(double sceneSeconds, double startedAt) {
        while (Time::time - startedAt < sceneSeconds - 1e-9) World::Get().Tick(kLightsFrame);
    }

    std::vector<std::string> problems;

private:
    int capture_ = 0;
};

// How long each state holds: the long phases are the even states.
double Hold(int state) {
    return state % 2 == 0 ? 10.0 : 2.0;
}

TEST_F(LightsTimeline, FortyEightSecondCycleShowsExactlyOneStateAtATime) {
    TrafficLightSystem* lights = MakeJunction();
    World::Get().Tick(kLightsFrame);  // the scene's first frame: Start runs and the cycle begins
    const double start = Time::time;

    // Where each state should begin, from the holds: 0, 10, 12, 22, 24, 34, 36, 46, then 48.
    std::vector<double> begins;
    double t = 0;
    for (int cycle = 0; cycle < 2; ++cycle)
        for (int s = 0; s < TrafficLightSystem::kStates; ++s) {
            begins.push_back(t);
            t += Hold(s);
        }

    // Sample every half second over the first cycle and a bit of the next; print the table.
    std::cout << "  time (s) -> state shown\n";
    int lastShown = -1;
    for (int half = 0; half <= 2 * 60; ++half) {
        const double at = half * 0.5;
        RunUntil(at, start);
        std::vector<int> shown = Shown(lights);
        ASSERT_EQ(shown.size(), 1u) << "at " << at << " s";
        size_t k = 0;
        while (k + 1 < begins.size() && begins[k + 1] <= at + 1e-9) ++k;
        const int want = int(k % TrafficLightSystem::kStates);
        EXPECT_EQ(shown[0], want) << "at " << at << " s";
        EXPECT_EQ(lights->count, want) << "at " << at << " s";
        if (shown[0] != lastShown) {
            std::cout << "  " << at << " -> " << shown[0] << "\n";
            lastShown = shown[0];
        }
    }
    EXPECT_TRUE(problems.empty());
}

TEST_F(LightsTimeline, StepsLandOnTheFrameTheirWaitEnds) {
    TrafficLightSystem* lights = MakeJunction();
    World::Get().Tick(kLightsFrame);
    const double start = Time::time;
    struct Edge {
        double at;  // scene seconds of a step
        int from, to;
    };
    const Edge edges[] = {{10, 0, 1}, {12, 1, 2}, {46, 6, 7}, {48, 7, 0}, {58, 0, 1}};
    for (const Edge& e : edges) {
        RunUntil(e.at - 1.5 * kLightsFrame, start);  // the frame before
        EXPECT_EQ(Shown(lights), std::vector<int>{e.from}) << "before " << e.at << " s";
        RunUntil(e.at, start);
        EXPECT_EQ(Shown(lights), std::vector<int>{e.to}) << "at " << e.at << " s";
    }
}

TEST_F(LightsTimeline, DeactivationStopsTheCycleForGood) {
    TrafficLightSystem* lights = MakeJunction();
    World::Get().Tick(kLightsFrame);
    const double start = Time::time;
    RunUntil(5, start);
    lights->gameObject()->SetActive(false);
    RunUntil(30, start);
    lights->gameObject()->SetActive(true);
    RunUntil(120, start);
    EXPECT_EQ(lights->count, 0);
    EXPECT_EQ(Shown(lights), std::vector<int>{0});
}

TEST_F(LightsTimeline, ACountOutsideTheCycleChangesNoObjectAndKeepsTheRhythm) {
    TrafficLightSystem* lights = MakeJunction();
    lights->count = 8;  // set in the inspector beyond the last state
    World::Get().Tick(kLightsFrame);
    const double start = Time::time;
    RunUntil(10, start);
    EXPECT_EQ(lights->count, 9);
    EXPECT_EQ(Shown(lights), std::vector<int>{0});
    RunUntil(12, start);  // 9 is odd: the short phase
    EXPECT_EQ(lights->count, 10);
    EXPECT_TRUE(problems.empty());
}

TEST_F(LightsTimeline, TooFewStatesAreReportedNamingTheObjectAndField) {
    TrafficLightSystem* lights = MakeJunction(3);
    World::Get().Tick(kLightsFrame);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("'Junction'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("trafficLights"), std::string::npos) << problems[0];
    // The states that exist still step; the first missing one stops the cycle with an error.
    const double start = Time::time;
    RunUntil(24, start);
    EXPECT_EQ(Shown(lights), std::vector<int>{2});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[1].find("trafficLights[3]"), std::string::npos) << problems[1];
}

}  // namespace
}  // namespace quill::test
