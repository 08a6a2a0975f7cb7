/*
 * Drives traffic cars along a straight lane of linked waypoints and checks where they end up, how
 * fast they go and what holds them. A test places a car on the lane, adds a limit, light, box or
 * second car, simulates some seconds at 60 ticks each, and then reads speed, hold and position.
 * The lane runs along +z from x = 0, so z is the distance driven and x shows any drift. World and
 * physics settings are shared state, reset before a test builds its scene.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "TrafficScene.h"
#include "packages/traffic/TrafficLightGroup.h"

namespace quill {
namespace {

using test::FrontOf;
using test::Simulate;

class TrafficCarTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        lane = test::Lane("Lane", test::Straight({0, 0, 0}, 200, 10));
    }
    void TearDown() override { World::Get().Reset(); }

    // Puts the car on the stretch from waypoint `from` to the next one. With 21 waypoints `from`
    // may be 19 at most, because from + 1 is read as well.
    TrafficCar* CarAt(int from, float along = 0, float speed = 0, const char* name = "Car") {
        TrafficCar* car = test::MakeCar(name);
        car->Place(lane[size_t(from)], lane[size_t(from) + 1], along, speed);
        return car;
    }

    std::vector<TrafficWaypoint*> lane;  // z = 0, 10, ... 200
};

struct SpeedCase {
    const char* name;
    float maxSpeed;
    float speedLimit;  // on every waypoint, 0 = none
    float top;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class TrafficCarSpeed : public TrafficCarTest, public ::testing::WithParamInterface<SpeedCase> {};

// The lower of the car's own top speed and the lane's limit wins, and a limit of 0 leaves the
// car's own speed in force.
const SpeedCase kSpeeds[] = {
    {"OwnTopSpeed", 12, 0, 12},
    {"LaneLimitBelowIt", 12, 5, 5},
    {"LaneLimitAboveIt", 6, 10, 6},
};

TEST_P(TrafficCarSpeed, AdvancesAlongTheLane) {
    const SpeedCase& c = GetParam();
    for (auto* w : lane) w->speedLimit = c.speedLimit;
    TrafficCar* car = CarAt(0);
    car->maxSpeed = c.maxSpeed;
    // Long enough to reach the top speed, yet even 12 m/s for 8 s is 96 m, so the end of the 200 m
    // lane plays no part.
    const float seconds = 8;
    Simulate(seconds);
    EXPECT_NEAR(car->speed(), c.top, 1e-3f);
    EXPECT_EQ(car->hold(), TrafficHold::None);
    // Accelerates at its rate up to the top speed, then holds it.
    float ramp = c.top / car->acceleration;
    // Distance is the steady part plus the ramp, which is covered at half the top speed on
    // average. For a top of 12 and a ramp of 2 s that would be 12 * 6 + 0.5 * 12 * 2 = 84 m. The
    // 0.5 m tolerance below leaves room for stepping in ticks.
    float expected = c.top * (seconds - ramp) + 0.5f * c.top * ramp;
    Vector3 p = car->transform()->position();
    EXPECT_NEAR(p.z, expected, 0.5f);
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_GT(Vector3::Dot(car->transform()->forward(), Vector3::forward()), 0.9999f);
    ASSERT_NE(car->from(), nullptr);
    ASSERT_NE(car->target(), nullptr);
    // The car is always between its two waypoints: from() is at or behind it and target() strictly
    // ahead.
    EXPECT_LE(car->from()->position().z, p.z);
    EXPECT_GT(car->target()->position().z, p.z);
}

// The generator turns case names into test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, TrafficCarSpeed, ::testing::ValuesIn(kSpeeds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficCarTest, BrakesInTimeForALowerLimitAhead) {
    for (size_t i = 10; i < lane.size(); ++i) lane[i]->speedLimit = 4;  // from z = 100 on
    TrafficCar* car = CarAt(0);
    float fastest = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        World::Get().Tick(1.0 / 60);
        fastest = std::max(fastest, car->speed());
        // From the first frame on the limited stretch the speed must already be down, so the
        // braking has to happen before the waypoint at z = 100 and not after it.
        if (car->from()->position().z >= 100) {
            EXPECT_LE(car->speed(), 4 + 1e-3f) << frame;
        }
    }
    // Without this a car that crawled all the way would pass as well; it has to reach full speed
    // and then brake.
    EXPECT_NEAR(fastest, car->maxSpeed, 1e-3f);
    EXPECT_GT(car->transform()->position().z, 110);
}

TEST_F(TrafficCarTest, WaitsAtTheEndOfALaneItWasPlacedOnByHand) {
    TrafficCar* car = CarAt(17);  // 30 m before the end
    Simulate(10);
    // At the end of a route the pivot comes to rest exactly on the last waypoint, unlike at a
    // light, where the front bumper is what counts.
    EXPECT_EQ(car->transform()->position(), lane.back()->position());
    EXPECT_EQ(car->speed(), 0.0f);
    EXPECT_EQ(car->hold(), TrafficHold::RouteEnd);
    EXPECT_TRUE(car->gameObject()->activeSelf());
}

TEST_F(TrafficCarTest, JoinsAtItsStartWaypoint) {
    GameObject* go = GameObject::Create("Placed");
    // The object stays inactive until startWaypoint is set, so the car already has its waypoint
    // when it becomes active.
    go->SetActive(false);
    test::CarBody(go);
    auto* car = go->AddComponent<TrafficCar>();
    car->startWaypoint = lane[3];
    go->SetActive(true);
    Simulate(1);
    EXPECT_EQ(car->from(), lane[3]);
    EXPECT_GT(car->transform()->position().z, 30);
    EXPECT_LT(car->transform()->position().z, 40);
}

TEST_F(TrafficCarTest, TakesALiveBranchAtAFork) {
    auto left = test::Lane("Left", {{-10, 0, 40}, {-10, 0, 60}});
    auto right = test::Lane("Right", {{10, 0, 40}, {10, 0, 60}});
    // Replaces the straight link, so the car must choose between the two branches. The left one
    // starts with an inactive waypoint, which leaves the right one at x = 10.
    lane[3]->next = {left[0], right[0]};
    left[0]->gameObject()->SetActive(false);
    TrafficCar* car = CarAt(0);
    Simulate(8);
    EXPECT_GT(car->transform()->position().x, 9.9f);
}

// Lights: direction 0 is green for 10 s then yellow for 20; direction 1 is red until 31.5 s.
struct LightCase {
    const char* name;
    int direction;
    // Picks the phase at the start: 0 begins with direction 0 green, 10 begins just as it turns
    // yellow.
    float offset;  // seconds into the cycle at start
    int from;
    float along;
    float speed;
    bool stops;
};
void PrintTo(const LightCase& c, std::ostream* os) {
    *os << c.name;
}

class TrafficCarLights : public TrafficCarTest, public ::testing::WithParamInterface<LightCase> {
protected:
    void SetUp() override {
        TrafficCarTest::SetUp();
        GameObject* go = GameObject::Create("Junction");
        // Kept inactive while the times are set, so that the group starts its cycle with these
        // values and not with its defaults.
        go->SetActive(false);
        group = go->AddComponent<TrafficLightGroup>();
        group->greenTime = 10;
        group->yellowTime = 20;
        group->allRedTime = 1.5f;
        group->offset = GetParam().offset;
        go->SetActive(true);
        line = lane[6];  // z = 60
        line->lightGroup = group;
        line->lightDirection = GetParam().direction;
    }
    TrafficLightGroup* group = nullptr;
    TrafficWaypoint* line = nullptr;
};

// The last two cases differ in the room left to brake. Both start on yellow at 12 m/s, one 60 m
// before the line and the other less than 10 m before it.
const LightCase kLights[] = {
    {"StopsOnRed", 1, 0, 0, 0, 0, true},
    {"PassesOnGreen", 0, 0, 0, 0, 0, false},
    {"StopsOnYellowWhenItCan", 0, 10, 0, 0, 12, true},
    {"GoesOnOnYellowWhenTooClose", 0, 10, 5, 0.3f, 12, false},
};

TEST_P(TrafficCarLights, StopsWithItsBumperOnTheLine) {
    const LightCase& c = GetParam();
    TrafficCar* car = CarAt(c.from, c.along, c.speed);
    // No light changes its answer within these 9 s: green lasts 10 s, yellow runs from 10 to 30 s
    // in the cycle, and direction 1 is red until 31.5 s.
    Simulate(9);
    if (c.stops) {
        EXPECT_LT(car->speed(), 1e-3f);
        EXPECT_EQ(car->hold(), TrafficHold::Light);
        EXPECT_LE(FrontOf(car), 60 + 1e-3f);
        EXPECT_GT(FrontOf(car), 59.5f);
    } else {
        // FrontOf adds halfLength to the pivot's z, so this asks that the pivot itself is past the
        // line.
        EXPECT_GT(FrontOf(car), 60 + car->halfLength);
        EXPECT_NE(car->hold(), TrafficHold::Light);
    }
}

// A suite of its own over the same fixture, so that it can be run with just the cases that stop.
class TrafficCarHeld : public TrafficCarLights {};

TEST_P(TrafficCarHeld, GoesWhenItsDirectionTurnsGreen) {
    const LightCase& c = GetParam();
    TrafficCar* car = CarAt(c.from, c.along, c.speed);
    // Direction 1 turns green 31.5 s into the cycle; direction 0 again at 63 s.
    const float green = float(c.direction == 1 ? 31.5 : 63) - group->offset;
    Simulate(green - 0.5f);
    EXPECT_LT(car->speed(), 1e-3f) << "still waiting half a second before green";
    EXPECT_EQ(car->hold(), TrafficHold::Light);
    Simulate(4);
    EXPECT_GT(FrontOf(car), 60 + car->halfLength);
}

INSTANTIATE_TEST_SUITE_P(Lights, TrafficCarLights, ::testing::ValuesIn(kLights),
                         [](const auto& info) { return std::string(info.param.name); });
// The cases are picked by index, so a change in the order of kLights has to be carried over here.
INSTANTIATE_TEST_SUITE_P(Lights, TrafficCarHeld,
                         ::testing::Values(kLights[0], kLights[2]),  // the ones that stop
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockCase {
    const char* name;
    bool trigger;
    bool stops;
};
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class TrafficCarBlocked : public TrafficCarTest, public ::testing::WithParamInterface<BlockCase> {};

const BlockCase kBlocks[] = {
    {"StopsBehindASolidBox", false, true},
    {"DrivesThroughATrigger", true, false},
};

TEST_P(TrafficCarBlocked, StopsShortOfWhatIsAhead) {
    const BlockCase& c = GetParam();
    GameObject* box = test::Block("Box", {0, 1, 80}, c.trigger);  // near face at z = 79
    TrafficCar* car = CarAt(0);
    Simulate(14);
    if (c.stops) {
        EXPECT_LT(car->speed(), 1e-3f);
        EXPECT_EQ(car->hold(), TrafficHold::Obstacle);
        // The gap is measured from the front bumper to the near face of the box, not between
        // centres.
        EXPECT_NEAR(FrontOf(car), 79 - car->stopGap, 0.3f);
        // Removing the box must release the car by itself; past z = 85 it has left the place where
        // the box stood.
        Destroy(box);
        Simulate(4);
        EXPECT_GT(FrontOf(car), 85);
    } else {
        EXPECT_GT(FrontOf(car), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, TrafficCarBlocked, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

// Standing, it is a braked body: something shoves it askew; once the way is clear it steers
// back to its lane at a turning rate, never swinging round on the spot.
TEST_F(TrafficCarTest, AShovedCarStopsParkedAndTurnsBackToItsLane) {
    GameObject* box = test::Block("Box", {0, 1, 80});
    TrafficCar* car = CarAt(0);
    Simulate(14);
    ASSERT_TRUE(car->parked());
    auto* body = car->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    // A push sideways; its brakes stop it within what they hold.
    body->SetVelocity({4, 0, 0});
    Simulate(0.1f);
    // Brakes that took away more than 1.5 m/s within 0.1 s would make the car feel like a wall.
    EXPECT_GT(body->velocity().x, 2.5f) << "it gives way";
    Simulate(2);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    const float slid = car->transform()->position().x;
    EXPECT_GT(slid, 0.5f);
    // Braking distance is v * v / (2 * a): at 4 m/s a grip of 8 would allow 16 / 16 = 1 m, plus
    // 0.2 m of slack.
    EXPECT_LT(slid, 4 * 4 / (2 * car->brakeGrip) + 0.2f) << "m: no further than its brakes let it";
    // Left turned away from its lane, as a push on a corner leaves it.
    car->transform()->SetRotation(Quaternion::Euler(0, 40, 0));
    Simulate(0.5f);
    Destroy(box);
    float worstTurn = 0;
    Quaternion last = car->transform()->rotation();
    for (int i = 0; i < 6 * 60; ++i) {
        World::Get().Tick(1.0 / 60);
        const Quaternion now = car->transform()->rotation();
        // Records the largest turn between two ticks. The limit below is 1.8 + 0.5 = 2.3 degrees,
        // so undoing 40 degrees must take at least 18 ticks, while a snap would show up as one
        // large step.
        worstTurn = std::max(worstTurn, Quaternion::Angle(last, now));
        last = now;
    }
    EXPECT_FALSE(car->parked());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_GT(car->transform()->position().z, 90) << "drives on";
    EXPECT_LT(worstTurn, 90.0f / 50 + 0.5f) << "degrees in a step";
}

TEST_F(TrafficCarTest, QueuesBehindACarWaitingAtARedLight) {
    GameObject* go = GameObject::Create("Junction");
    auto* group = go->AddComponent<TrafficLightGroup>();
    lane[10]->lightGroup = group;  // z = 100
    lane[10]->lightDirection = 1;  // red for the first 14.5 s
    // The lead car starts 40 m ahead of the follower on the same lane, so it reaches the light
    // first and becomes the obstacle.
    TrafficCar* lead = CarAt(4, 0, 0, "Lead");
    TrafficCar* follower = CarAt(0, 0, 0, "Follower");
    Simulate(13);
    ASSERT_EQ(lead->hold(), TrafficHold::Light);
    EXPECT_LT(follower->speed(), 1e-3f);
    // The follower is held by the car in front and not by the light, although both wait for the
    // same red.
    EXPECT_EQ(follower->hold(), TrafficHold::Obstacle);
    float leadRear = lead->transform()->position().z - lead->halfLength;
    EXPECT_NEAR(FrontOf(follower), leadRear - follower->stopGap, 0.3f);
}

}  // namespace
}  // namespace quill
