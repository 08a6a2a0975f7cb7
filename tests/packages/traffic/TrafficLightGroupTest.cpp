/*
 * Checks the timetable of a traffic light group and what depends on it. One set of tests asks for
 * the light at a given second without letting time run; the others simulate frames and compare the
 * group's clock, its lamps and the waypoints attached to it with that timetable. The directions
 * take turns, and while one is green or yellow the others are red.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "TrafficScene.h"
#include "engine/core/Time.h"
#include "packages/traffic/TrafficLightGroup.h"

namespace quill {
namespace {

using test::Simulate;

class TrafficLightGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        group = GameObject::Create("Junction")->AddComponent<TrafficLightGroup>();
        group->directions = 2;
        group->greenTime = 10;
        group->yellowTime = 3;
        group->allRedTime = 1.5f;
    }
    void TearDown() override {
        // One test changes this global, and a failed check could leave it changed for later
        // suites.
        Time::timeScale = 1;
        World::Get().Reset();
    }
    TrafficLightGroup* group = nullptr;
};

// Turns the enum into a word for failure messages.
const char* Name(TrafficLight l) {
    return l == TrafficLight::Green ? "green" : l == TrafficLight::Yellow ? "yellow" : "red";
}

struct PhaseCase {
    double seconds;
    TrafficLight first, second;  // directions 0 and 1
};
void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.seconds << "s";
}

class TrafficLightPhases : public TrafficLightGroupTest,
                           public ::testing::WithParamInterface<PhaseCase> {};

// Green 10, yellow 3, all red 1.5, per direction: a cycle of 29 s.
constexpr TrafficLight G = TrafficLight::Green, Y = TrafficLight::Yellow, R = TrafficLight::Red;
// A phase begins exactly on its boundary: 9.99 is green and 10 is yellow. Times outside the first
// cycle wrap around: 29 * 3 + 11 = 98 is 11 s into a cycle, so yellow. Negative times wrap too: -1
// counts as 28, when both directions are red, and -14 as 15, when direction 1 is green.
const PhaseCase kPhases[] = {
    {0, G, R},    {9.99, G, R},        {10, Y, R},   {12.99, Y, R}, {13, R, R},   {14.49, R, R},
    {14.5, R, G}, {24.49, R, G},       {24.5, R, Y}, {27.49, R, Y}, {27.5, R, R}, {28.99, R, R},
    {29, G, R},   {29 * 3 + 11, Y, R}, {-1, R, R},   {-14, R, G},
};

TEST_P(TrafficLightPhases, CycleTurnByTurn) {
    const PhaseCase& c = GetParam();
    EXPECT_EQ(group->LightAt(0, c.seconds), c.first) << Name(group->LightAt(0, c.seconds));
    EXPECT_EQ(group->LightAt(1, c.seconds), c.second) << Name(group->LightAt(1, c.seconds));
    // A direction the group doesn't have reads as red at either end of the range, rather than
    // failing.
    EXPECT_EQ(group->LightAt(2, c.seconds), TrafficLight::Red) << "no such direction";
    EXPECT_EQ(group->LightAt(-1, c.seconds), TrafficLight::Red) << "no such direction";
}

INSTANTIATE_TEST_SUITE_P(Phases, TrafficLightPhases, ::testing::ValuesIn(kPhases));

TEST_F(TrafficLightGroupTest, CycleLengthCoversEveryDirection) {
    EXPECT_FLOAT_EQ(group->cycleLength(), 2 * (10 + 3 + 1.5f));
    // The length follows the field straight away: 2 * 14.5 = 29 s becomes 4 * 14.5 = 58 s.
    group->directions = 4;
    EXPECT_FLOAT_EQ(group->cycleLength(), 4 * (10 + 3 + 1.5f));
}

TEST_F(TrafficLightGroupTest, RunsOnScaledTimeFromItsOffset) {
    struct Case {
        float offset, timeScale, seconds;
    };
    const Case cases[] = {{0, 1, 4}, {0, 0.5f, 4}, {7, 1, 2}, {7, 0.001f, 3}};
    for (const Case& c : cases) {
        // Also destroys the group made by the fixture, so its pointer must not be used in this
        // test.
        World::Get().Reset();
        GameObject* junction = GameObject::Create("Junction");
        junction->SetActive(false);  // set up before it wakes, as content would
        auto* g = junction->AddComponent<TrafficLightGroup>();
        g->offset = c.offset;
        junction->SetActive(true);
        Time::timeScale = c.timeScale;
        Simulate(c.seconds);
        // The time scale applies to the time that passes, not to the offset: 3 s at 0.001 from an
        // offset of 7 gives 7.003.
        EXPECT_NEAR(g->elapsed(), c.offset + c.seconds * c.timeScale, 1e-3)
            << "offset " << c.offset << " scale " << c.timeScale;
        EXPECT_EQ(g->Light(0), g->LightAt(0, g->elapsed()));
        Time::timeScale = 1;
    }
}

TEST_F(TrafficLightGroupTest, LampsShowTheirDirectionsLight) {
    // The first index is the colour, in the order green, yellow, red, and the second is the
    // direction. The group's lamp lists are matched to directions by position.
    std::vector<Ref<GameObject>> lamps[3];
    for (int colour = 0; colour < 3; ++colour)
        for (int d = 0; d < 2; ++d)
            lamps[colour].push_back(
                GameObject::Create("Lamp" + std::to_string(colour) + std::to_string(d)));
    group->greenLamps = lamps[0];
    group->yellowLamps = lamps[1];
    group->redLamps = lamps[2];
    // Compares lamps with the light the group reports, so exactly one of a direction's three lamps
    // must be on.
    auto expectShown = [&](const char* when) {
        for (int d = 0; d < 2; ++d) {
            TrafficLight now = group->Light(d);
            EXPECT_EQ(lamps[0][d]->activeSelf(), now == TrafficLight::Green) << when << " d" << d;
            EXPECT_EQ(lamps[1][d]->activeSelf(), now == TrafficLight::Yellow) << when << " d" << d;
            EXPECT_EQ(lamps[2][d]->activeSelf(), now == TrafficLight::Red) << when << " d" << d;
        }
    };
    // The steps add up to 1, 11, 14 and 16 s, which fall in direction 0's green, its yellow, the
    // all-red gap and direction 1's green.
    Simulate(1);
    expectShown("at start");
    EXPECT_EQ(group->activeDirection(), 0);
    Simulate(10);
    ASSERT_EQ(group->Light(0), TrafficLight::Yellow);
    expectShown("on yellow");
    Simulate(3);
    ASSERT_EQ(group->activeDirection(), -1);
    expectShown("all red");
    Simulate(2);
    ASSERT_EQ(group->Light(1), TrafficLight::Green);
    expectShown("second direction");

    // Disabling takes effect without a frame. The lamps go dark and both directions read green, so
    // a disabled group holds nobody up. The active direction is then -1, as it is while everything
    // is red.
    group->SetEnabled(false);
    for (auto& colour : lamps)
        for (auto& lamp : colour) EXPECT_FALSE(lamp->activeSelf()) << "dark when disabled";
    EXPECT_EQ(group->Light(0), TrafficLight::Green);
    EXPECT_EQ(group->Light(1), TrafficLight::Green);
    EXPECT_EQ(group->activeDirection(), -1);
    group->SetEnabled(true);
    // No frame has run since the group was enabled, so the lamps must be set by enabling itself.
    expectShown("back on");
}

TEST_F(TrafficLightGroupTest, WaypointsReadTheirDirection) {
    auto lane = test::Lane("W", {{0, 0, 0}, {0, 0, 10}});
    // A waypoint without a group reads green and isn't a stop line.
    EXPECT_EQ(lane[0]->light(), TrafficLight::Green) << "no group";
    EXPECT_FALSE(lane[0]->isStopLine());
    lane[0]->lightGroup = group;
    lane[0]->lightDirection = 1;
    EXPECT_TRUE(lane[0]->isStopLine());
    EXPECT_EQ(lane[0]->light(), TrafficLight::Red);
    // The direction is looked up on each call, so changing it shows at once. No time has passed,
    // so direction 0 is at the start of its green.
    lane[0]->lightDirection = 0;
    EXPECT_EQ(lane[0]->light(), TrafficLight::Green);
}

}  // namespace
}  // namespace quill
