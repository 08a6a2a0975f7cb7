/*
 * Loads the junction template, puts a copy into an emptied world and steps that world at sixty
 * frames a second, comparing the names of the lit lamps with a computed set once in each phase.
 * The fixture resets the world around the test and gathers every log line that is not Info, so the
 * test can end by requiring that none came.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/TrafficLightSystem.h"

namespace quill::test {
namespace {

// The shipped junction template, placed and run through a whole cycle.
class LightsTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        // The callback holds this fixture's address, so TearDown has to remove it before the
        // fixture is destroyed.
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) problems.push_back(line);
        });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        Resources::Clear();
        World::Get().Reset();
    }
    std::vector<std::string> problems;

private:
    int capture_ = 0;
};

const char* const kApproaches[] = {"Northbound", "Westbound", "Southbound", "Eastbound"};

// The lamps lit now: rendered lamp objects under the shown state objects.
std::set<std::string> LitLamps(const TrafficLightSystem* lights) {
    // Being a set of names, this counts two lit lamps with the same name once.
    std::set<std::string> out;
    for (const Ref<GameObject>& state : lights->trafficLights)
        if (state->activeInHierarchy())
            for (MeshRenderer* r : state->GetComponentsInChildren<MeshRenderer>())
                out.insert(r->gameObject()->name);
    return out;
}

TEST_F(LightsTemplate, EachStateLightsOneLampPerHeadGreenThenAmberForEachApproachInTurn) {
    GameObject* tmpl = Resources::Load("Props/TrafficLight");
    ASSERT_NE(tmpl, nullptr);
    GameObject* junction = Instantiate(tmpl, Vector3{150, 0, 0}, Quaternion::identity());
    auto* lights = junction->GetComponent<TrafficLightSystem>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->trafficLights.size(), size_t(TrafficLightSystem::kStates));
    for (const Ref<GameObject>& state : lights->trafficLights) {
        // LitLamps dereferences each state, so a null one must stop the test here.
        ASSERT_NE(state.get(), nullptr);
        // A reference still pointing into the template instead of the placed copy fails here.
        EXPECT_TRUE(state->transform()->IsChildOf(junction->transform())) << state->name;
    }

    // Phases are timed from the end of this first tick, so the clock is read only afterwards.
    World::Get().Tick(1.0 / 60);
    const double start = Time::time;
    // Start of the current phase in seconds: 0, 10, 12, 22 and so on. Sampling one second later,
    // at 1, 11, 13 and 23, stays clear of the changes.
    double at = 0;
    // Runs one step past the last state, so the return to state 0 is checked too.
    for (int step = 0; step <= TrafficLightSystem::kStates; ++step) {
        const int state = step % TrafficLightSystem::kStates;
        while (Time::time - start < at + 1.0 - 1e-9) World::Get().Tick(1.0 / 60);  // mid-phase
        // State 5, for example, gives 5 / 2 = 2 and is odd, so Southbound wants Amber and the
        // other three want Red.
        std::set<std::string> want;
        for (int k = 0; k < 4; ++k)
            want.insert(std::string(kApproaches[k]) + (k != state / 2   ? "Red"
                                                       : state % 2 == 0 ? "Green"
                                                                        : "Amber"));
        EXPECT_EQ(LitLamps(lights), want) << "state " << state;
        at += state % 2 == 0 ? 10 : 2;
    }
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace quill::test
