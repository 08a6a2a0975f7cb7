/*
 * Exercises a spawner that keeps traffic cars on the lanes near itself, by running the simulated
 * world and counting the cars that are active, pooled or cloned. The fixture prepares an inactive
 * spawner with one car template; a test lays its lanes, adjusts the settings, calls Start and lets
 * time pass through Simulate. That order matters, because the settings have to be in place when
 * the spawner wakes. World, physics settings and loaded resources are shared by the whole process,
 * so the fixture resets them between tests.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TrafficScene.h"
#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"
#include "packages/traffic/TrafficSpawner.h"

namespace quill {
namespace {

using test::Simulate;

// Ignores y, so a height difference between a car and the spawner does not count towards the
// radii.
float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class TrafficSpawnerTest : public ::testing::Test {
protected:
    // The world is emptied before the template is made, since a later reset would take the
    // template with it.
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        sedan = test::CarTemplate("Sedan");
        GameObject* go = GameObject::Create("Spawner");
        go->SetActive(false);  // configured before it wakes, as content would be
        spawner = go->AddComponent<TrafficSpawner>();
        spawner->carTemplates = {sedan};
        spawner->seed = 7;
        spawner->maxCars = 8;
        spawner->minSpawnDistance = 30;
        spawner->spawnRadius = 150;
        spawner->despawnRadius = 160;
        spawner->spawnClearance = 12;
    }
    void TearDown() override {
        Resources::Clear();
        World::Get().Reset();
    }

    void Start() { spawner->gameObject()->SetActive(true); }
    // A ring road of side 200 around `centre` (its points 100..141 m from the centre).
    static void Ring(const std::string& name, Vector3 centre) {
        // A side of 200 at a 10 m step gives 20 points, so the closed lane has 80.
        auto points = test::Square(100, 10);
        for (auto& p : points) p += centre;
        test::Lane(name, points, true);
    }
    static int Clones() {
        int n = 0;
        // Matches the name and looks at root objects only, so a car that was parented to
        // something, or cloned from another template, would not be counted.
        for (GameObject* root : World::Get().AllRoots()) n += root->name == "Sedan(Clone)";
        return n;
    }
    Vector3 centre() const { return spawner->transform()->position(); }

    GameObject* sedan = nullptr;
    TrafficSpawner* spawner = nullptr;
};

class TrafficSpawnerFill : public TrafficSpawnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrafficSpawnerFill, PlacesNCarsInTheRingApartFromEachOther) {
    const int n = GetParam();
    Ring("Ring", {0, 0, 0});
    spawner->maxCars = n;
    // One check may place the whole number, and the generous attempts leave room for picks
    // rejected by distance or clearance.
    spawner->spawnsPerCheck = n;
    spawner->spawnAttempts = 64;
    Start();
    // Called directly, with no simulated time, so the positions below are where the cars were
    // placed, not where they drove to.
    spawner->Check();
    ASSERT_EQ(spawner->activeCount(), n);
    auto cars = spawner->cars();
    ASSERT_EQ(int(cars.size()), n);
    for (size_t i = 0; i < cars.size(); ++i) {
        Vector3 p = cars[i]->transform()->position();
        EXPECT_GE(Flat(p, centre()), spawner->minSpawnDistance);
        EXPECT_LE(Flat(p, centre()), spawner->spawnRadius);
        EXPECT_EQ(cars[i]->gameObject()->tag, "TrafficCar");
        EXPECT_EQ(cars[i]->spawner(), spawner);
        EXPECT_TRUE(cars[i]->onLane());
        // Compares each pair once. Twenty cars at 12 m need about 240 m of the 800 m ring, so the
        // clearance can be met.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(Vector3::Distance(p, cars[j]->transform()->position()),
                      spawner->spawnClearance);
    }
}

TEST_P(TrafficSpawnerFill, KeepsNCarsDrivingAroundIt) {
    const int n = GetParam();
    Ring("Ring", {0, 0, 0});
    spawner->maxCars = n;
    // Leaves spawnsPerCheck at its default, so this also covers filling up over several checks and
    // topping up as cars drive.
    Start();
    Simulate(10);
    EXPECT_EQ(spawner->activeCount(), n);
    EXPECT_EQ(Clones(), n);
    for (TrafficCar* car : spawner->cars()) {
        EXPECT_LE(Flat(car->transform()->position(), centre()), spawner->spawnRadius);
        EXPECT_TRUE(car->gameObject()->activeInHierarchy());
    }
    // The tag search has to agree with the spawner's own count, so no stray car stays active
    // outside its list.
    EXPECT_EQ(int(GameObject::FindGameObjectsWithTag("TrafficCar").size()), n);
}

INSTANTIATE_TEST_SUITE_P(Counts, TrafficSpawnerFill, ::testing::Values(1, 8, 20));

struct RingCase {
    const char* name;
    float half;  // ring of side 2 * half around the spawner
    bool spawns;
};
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class TrafficSpawnerRing : public TrafficSpawnerTest,
                           public ::testing::WithParamInterface<RingCase> {};

// Distances from the spawner, against a minimum of 30 and a radius of 150: half 15 puts the
// corners at about 21, too near; half 100 spans 100 to 141, inside the band; half 160 has its
// nearest point at 160, too far.
const RingCase kRings[] = {
    {"InsideTheMinimumDistance", 15, false},
    {"BetweenTheRadii", 100, true},
    {"BeyondTheSpawnRadius", 160, false},
};

TEST_P(TrafficSpawnerRing, SpawnsOnlyBetweenMinimumDistanceAndRadius) {
    const RingCase& c = GetParam();
    test::Lane("Ring", test::Square(c.half, 5), true);
    Start();
    Simulate(2);
    EXPECT_EQ(spawner->activeCount() > 0, c.spawns) << spawner->activeCount();
}

INSTANTIATE_TEST_SUITE_P(Rings, TrafficSpawnerRing, ::testing::ValuesIn(kRings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficSpawnerTest, FollowsItsNewParentAndReusesItsCars) {
    Ring("Home", {0, 0, 0});
    // The nearest point of this ring is 900 m from the origin, so at first only the home ring is
    // in reach.
    Ring("Away", {1000, 0, 0});
    Start();
    Simulate(3);
    ASSERT_EQ(spawner->activeCount(), spawner->maxCars);

    GameObject* truck = GameObject::Create("Truck");
    truck->transform()->SetPosition({1000, 0, 0});
    // Passing false keeps the local position, so the spawner at the local origin jumps to the
    // truck, which the next check confirms.
    spawner->transform()->SetParent(truck->transform(), false);
    ASSERT_EQ(centre(), (Vector3{1000, 0, 0}));
    Simulate(3);
    EXPECT_EQ(spawner->activeCount(), spawner->maxCars);
    for (TrafficCar* car : spawner->cars())
        EXPECT_LE(Flat(car->transform()->position(), centre()), spawner->spawnRadius);
    // With maxCars at 8, instantiating new cars instead of reusing the old ones would leave 16
    // clones here.
    EXPECT_EQ(Clones(), spawner->maxCars) << "the cars left behind were reused";
    EXPECT_EQ(spawner->pooledCount(), 0);
}

TEST_F(TrafficSpawnerTest, ReturnsCarsWhenItMovesAwayFromTheLanes) {
    Ring("Home", {0, 0, 0});
    Start();
    Simulate(3);
    ASSERT_EQ(spawner->activeCount(), spawner->maxCars);
    // No lane lies within reach of this place, so the cars are given up and none can replace them.
    spawner->transform()->SetPosition({5000, 0, 0});
    Simulate(0.5f);
    EXPECT_EQ(spawner->activeCount(), 0);
    EXPECT_EQ(spawner->pooledCount(), spawner->maxCars);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("TrafficCar").empty());
    // Coming home must refill from the pool, which is why the clone count still equals maxCars at
    // the end.
    spawner->transform()->SetPosition({0, 0, 0});
    Simulate(3);
    EXPECT_EQ(spawner->activeCount(), spawner->maxCars);
    EXPECT_EQ(Clones(), spawner->maxCars);
}

TEST_F(TrafficSpawnerTest, DeactivatedItReturnsEveryCarAndSpawnsNothing) {
    Ring("Home", {0, 0, 0});
    Start();
    Simulate(3);
    ASSERT_EQ(spawner->activeCount(), spawner->maxCars);
    spawner->gameObject()->SetActive(false);
    // Checked before any tick: the cars are returned by the deactivation itself, not by a later
    // check.
    EXPECT_EQ(spawner->activeCount(), 0);
    Simulate(3);
    EXPECT_EQ(spawner->activeCount(), 0);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("TrafficCar").empty());
    spawner->gameObject()->SetActive(true);
    Simulate(3);
    EXPECT_EQ(spawner->activeCount(), spawner->maxCars);
}

TEST_F(TrafficSpawnerTest, DestroyedItTakesItsCarsAlong) {
    Ring("Home", {0, 0, 0});
    Start();
    Simulate(3);
    spawner->transform()->SetPosition({5000, 0, 0});
    Simulate(0.5f);
    spawner->transform()->SetPosition({0, 0, 0});
    Simulate(0.1f);  // some active, some pooled
    Destroy(spawner->gameObject());
    Simulate(0.1f);
    // Both active and pooled clones must be gone, or a destroyed spawner would leave orphans in
    // the world.
    EXPECT_EQ(Clones(), 0);
}

TEST_F(TrafficSpawnerTest, ACarAtADeadEndGoesBackToThePool) {
    // Gives points at z = 60, 70, 80, 90 and 100, all within the spawn band. The last one has no
    // next waypoint, so the lane ends there.
    test::Lane("Spur", test::Straight({0, 0, 60}, 40, 10));  // ends at z = 100
    spawner->maxCars = 1;
    Start();
    Simulate(0.1f);
    ASSERT_EQ(spawner->activeCount(), 1);
    spawner->maxCars = 0;  // no replacement
    Simulate(20);
    EXPECT_EQ(spawner->activeCount(), 0);
    EXPECT_EQ(spawner->pooledCount(), 1);
}

TEST_F(TrafficSpawnerTest, DrivesTheShippedTemplates) {
    Ring("Home", {0, 0, 0});
    spawner->carTemplates.clear();
    for (const char* path : {"Traffic/TrafficCar1", "Traffic/TrafficCar2", "Traffic/TrafficCar3"}) {
        GameObject* t = Resources::Load(path);
        // Stops the test before the log capture is installed, so an early return here leaves no
        // capture behind.
        ASSERT_NE(t, nullptr) << path;
        spawner->carTemplates.push_back(t);
    }
    std::vector<std::string> complaints;
    // The capture writes to a local vector by reference, so it has to be removed before the test
    // returns.
    int capture = Debug::AddCapture([&](LogLevel level, const std::string& line) {
        if (level != LogLevel::Info) complaints.push_back(line);
    });
    Start();
    Simulate(5);
    Debug::RemoveCapture(capture);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    EXPECT_EQ(spawner->activeCount(), spawner->maxCars);
    for (TrafficCar* car : spawner->cars()) {
        auto* body = car->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        // A car that was placed but never got moving would pass the count above and fail here.
        EXPECT_GT(car->speed(), 0.0f) << car->gameObject()->name;
    }
}

TEST_F(TrafficSpawnerTest, ATemplateWithoutACarIsReportedOnce) {
    Ring("Home", {0, 0, 0});
    GameObject* prop = World::Get().CreateSuspended("Prop");
    World::Get().MakeTemplate(prop);
    spawner->carTemplates = {prop};
    std::vector<std::string> errors;
    int capture = Debug::AddCapture([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    Start();
    Simulate(2);
    Debug::RemoveCapture(capture);
    EXPECT_EQ(spawner->activeCount(), 0);
    // Two seconds leave time for repeated checks, yet one message is expected. The assertion also
    // guards the indexing of errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    // The message must name the spawner object, the template's index and the missing component, so
    // that the faulty entry can be found.
    EXPECT_NE(errors[0].find("'Spawner'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("carTemplates[0]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("TrafficCar"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace quill
