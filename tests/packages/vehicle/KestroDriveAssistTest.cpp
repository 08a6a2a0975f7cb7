/*
 * Lets the drive assist take a car, or a truck with its trailer, to a goal point and checks
 * arrival, speed and the handover afterwards. Each case builds its vehicle, adds the assist to the
 * vehicle's root, lets it settle, gives one order and then steps frames until the assist reports
 * arrival or time runs out. What must hold at the end depends on the goal: a stop stays put, a
 * drive keeps rolling and a reverse ends at rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleRig.h"
#include "VehicleTestWorld.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroDriveAssist.h"
#include "packages/vehicle/KestroDriveMath.h"

namespace quill::test {
namespace {

using Goal = KestroDriveAssist::Goal;

// One order to the assist. The name also becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct AssistCase {
    const char* name;
    bool truck;
    Goal goal;
    Vector3 point;
    float speed;  // km/h
};
void PrintTo(const AssistCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroAssist : public VehicleTestWorld, public ::testing::WithParamInterface<AssistCase> {
protected:
    void SetUp() override {
        VehicleTestWorld::SetUp();
        Physics::ResetSettings();
        VehicleRig::Ground();
    }
    void TearDown() override {
        VehicleTestWorld::TearDown();
        Physics::ResetSettings();
    }
};

// Cars and a truck with its trailer start at the origin facing +z.
const AssistCase kCases[] = {
    {"CarStopsAhead", false, Goal::Stop, {0, 0, 40}, 40},
    {"CarStopsAheadRight", false, Goal::Stop, {18, 0, 50}, 40},
    {"CarStopsAheadLeft", false, Goal::Stop, {-25, 0, 45}, 30},
    {"CarBacksToAStopBehind", false, Goal::Stop, {0, 0, -15}, 20},
    {"CarDrivesThroughAPoint", false, Goal::Drive, {20, 0, 60}, 35},
    {"CarReversesTowardsTheLeft", false, Goal::Reverse, {-8, 0, -25}, 12},
    {"TruckStopsAhead", true, Goal::Stop, {0, 0, 45}, 30},
    {"TruckStopsAheadRight", true, Goal::Stop, {15, 0, 60}, 25},
};

TEST_P(KestroAssist, ReachesThePointThroughTheVehiclesInputs) {
    const AssistCase& c = GetParam();
    // For a truck case this is set to the truck half of the rig, so every check below works on the
    // driven vehicle whichever rig was built.
    VehicleRig::Built car;
    VehicleRig::Hitched truck;
    if (c.truck) {
        truck = VehicleRig::TruckWithTrailer({0, 0.1f, 0});
        car = truck.truck;
    } else {
        car = VehicleRig::Car("Car", {0, 0.1f, 0});
    }
    auto* assist = car.root->AddComponent<KestroDriveAssist>();
    Seconds(1);
    switch (c.goal) {
        case Goal::Drive:
            assist->DriveTo(c.point, c.speed);
            break;
        case Goal::Stop:
            assist->StopAt(c.point, c.speed);
            break;
        case Goal::Reverse:
            assist->ReverseTo(c.point, c.speed);
            break;
        case Goal::None:
            break;
    }
    int frames = 0;
    float top = 0;
    // Gives up after 3600 frames, which is 60 s at 60 frames a second, so a vehicle that never
    // arrives fails instead of hanging the run.
    while (!assist->arrived() && frames < 60 * 60) {
        Frames(1);
        ++frames;
        top = std::max(top, car.controller->speed());
        // The same path a player's inputs take (from the first physics step on).
        if (frames > 2) {
            ASSERT_TRUE(car.controller->isScripted());
        }
    }
    ASSERT_TRUE(assist->arrived())
        << "after " << frames / 60 << " s, " << assist->DistanceToGoal() << " m to go";
    // Allows 10 % plus 1 km/h: an order at 40 may peak just below 45, one at 12 just below 14.2.
    // The fixed part keeps slow orders from having almost no margin.
    EXPECT_LT(top, c.speed * 1.1f + 1) << "kept to its speed";

    switch (c.goal) {
        case Goal::Stop:
            EXPECT_LE(assist->DistanceToGoal(), assist->stopTolerance);
            EXPECT_LT(car.controller->speed(), 0.5f);
            // Checking again a second later catches a vehicle that touches the tolerance and then
            // rolls out of it.
            Seconds(1);
            EXPECT_LE(assist->DistanceToGoal(), assist->stopTolerance) << "and stays there";
            EXPECT_TRUE(assist->arrived());
            break;
        case Goal::Drive:
            EXPECT_LE(assist->DistanceToGoal(), assist->arriveRadius);
            EXPECT_GT(car.controller->speed(), c.speed * 0.5f) << "drives on through it";
            break;
        case Goal::Reverse:
            // Backing up brings the tail to the point, so the distance is taken from the rear
            // axle.
            EXPECT_LE(KestroDriveMath::GroundDistance(car.controller->rearAxlePosition(), c.point),
                      assist->arriveRadius);
            EXPECT_EQ(car.controller->direction(), -1);
            Seconds(2);
            EXPECT_LT(car.controller->speed(), 0.5f) << "then holds still";
            break;
        case Goal::None:
            break;
    }

    // The scripted flag is read only after two more frames, not straight after the release.
    assist->Release();
    Frames(2);
    EXPECT_FALSE(car.controller->isScripted()) << "handed back to the player";
}

INSTANTIATE_TEST_SUITE_P(Goals, KestroAssist, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quill::test
