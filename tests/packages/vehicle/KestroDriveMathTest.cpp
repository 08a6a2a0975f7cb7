/*
 * Checks the pure driving formulas with tables of cases and no scene: where a point lies relative
 * to a heading, how far to steer towards it, how fast to approach it and which pedals give a
 * wanted speed. The vehicle sits at the origin throughout, so each point is also its offset.
 * Steering is worked out a second time in the test, while the other tables hold finished numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "packages/vehicle/KestroDriveMath.h"

namespace quill {
namespace {

// The bearing is in degrees, positive to the right, and ahead is the signed distance along the
// heading. For {-10, 0, -10} seen along +z that is -135 degrees and -10.
struct BearingCase {
    const char* name;
    Vector3 forward, point;
    float bearing, ahead;
};
void PrintTo(const BearingCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroBearing : public ::testing::TestWithParam<BearingCase> {};

// Height must not count, in the point or in the heading. The tilted heading {0, 0.5, 1} has to be
// flattened and brought back to unit length, or the point {3, 0, 3} would measure about 2.68 ahead
// instead of 3. Dead behind must give 180, not -180.
const BearingCase kBearings[] = {
    {"StraightAhead", {0, 0, 1}, {0, 5, 10}, 0, 10},
    {"RightIsPositiveX", {0, 0, 1}, {10, 0, 0}, 90, 0},
    {"LeftBehind", {0, 0, 1}, {-10, 0, -10}, -135, -10},
    {"DeadBehind", {0, 0, 1}, {0, 0, -4}, 180, -4},
    {"FacingEastPointSouth", {1, 0, 0}, {0, 0, -3}, 90, 0},
    {"TiltedHeadingIsFlattened", {0, 0.5f, 1}, {3, 0, 3}, 45, 3},
};

TEST_P(KestroBearing, MeasuresOnTheGround) {
    const BearingCase& c = GetParam();
    EXPECT_NEAR(KestroDriveMath::Bearing({}, c.forward, c.point), c.bearing, 1e-3);
    EXPECT_NEAR(KestroDriveMath::DistanceAhead({}, c.forward, c.point), c.ahead, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Points, KestroBearing, ::testing::ValuesIn(kBearings),
                         [](const auto& i) { return std::string(i.param.name); });

struct PursuitCase {
    const char* name;
    Vector3 point;
    bool backwards;
    int sign;  // of the steer
    bool fullLock;
};
void PrintTo(const PursuitCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroPursuit : public ::testing::TestWithParam<PursuitCase> {};

// Full lock has two causes. For {3, 0, 0.5} the arc needs about 60 degrees of wheel angle, beyond
// the limit of 35. For {-2, 0, -10} the arc alone would need only about 6, so a point behind a
// forward-moving car has to be a rule of its own.
const PursuitCase kPursuit[] = {
    {"AheadGoesStraight", {0, 0, 20}, false, 0, false},
    {"AheadRight", {5, 0, 20}, false, 1, false},
    {"AheadLeft", {-5, 0, 20}, false, -1, false},
    {"BesideRightTurnsHard", {3, 0, 0.5f}, false, 1, true},
    {"BehindLeftTurnsHardLeft", {-2, 0, -10}, false, -1, true},
    {"ReversingStraightBack", {0, 0, -20}, true, 0, false},
    // Backwards, as a driver learns it: steer the way the rear should go.
    {"ReversingTowardsTheLeft", {-5, 0, -20}, true, -1, false},
    {"ReversingTowardsTheRight", {5, 0, -20}, true, 1, false},
};

TEST_P(KestroPursuit, SteersTheArcThroughThePoint) {
    const PursuitCase& c = GetParam();
    const float wheelBase = 2.7f, maxSteer = 35;
    const float s =
        KestroDriveMath::PursuitSteer({}, {0, 0, 1}, c.point, wheelBase, maxSteer, c.backwards);
    if (c.sign == 0) {
        EXPECT_NEAR(s, 0, 1e-6);
        return;
    }
    EXPECT_EQ(s > 0 ? 1 : -1, c.sign);
    if (c.fullLock) {
        EXPECT_FLOAT_EQ(std::fabs(s), 1);
    } else {
        // The pure-pursuit arc: curvature 2 sin(alpha) / distance, wheel angle atan(L k).
        // Seen along the backward heading the point's side flips, and so does the steer.
        const Vector3 rel = c.backwards ? Vector3{-c.point.x, 0, -c.point.z} : c.point;
        // For {5, 0, 20} the curvature is 10 / 425 = 0.0235, the wheel angle atan(2.7 * 0.0235) =
        // 3.6 degrees, and the steer 3.6 / 35 = 0.104.
        const float alpha = std::atan2(rel.x, rel.z);
        const float k = 2 * std::sin(alpha) / rel.magnitude();
        const float want = std::atan(wheelBase * k) * Mathf::Rad2Deg / maxSteer;
        // Only sizes are compared, because mirroring the point for reversing flips the sign of the
        // expected value; the real sign was checked above.
        EXPECT_NEAR(std::fabs(s), std::fabs(want), 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, KestroPursuit, ::testing::ValuesIn(kPursuit),
                         [](const auto& i) { return std::string(i.param.name); });

// With 6 m left at 3 m/s^2 the speed is sqrt(36) = 6 m/s, or 21.6 km/h. At 1000 m the law gives
// about 279 km/h, so the cap of 50 applies. A goal already passed gives 0.
TEST(KestroDriveMath, ApproachSpeedIsTheBrakingDistanceLawCapped) {
    EXPECT_EQ(KestroDriveMath::ApproachSpeed(0, 3, 50), 0);
    EXPECT_EQ(KestroDriveMath::ApproachSpeed(-2, 3, 50), 0);
    EXPECT_NEAR(KestroDriveMath::ApproachSpeed(6, 3, 50), 6 * 3.6f, 1e-4);  // v = sqrt(2ad)
    EXPECT_EQ(KestroDriveMath::ApproachSpeed(1000, 3, 50), 50);
}

// Speeds are signed, negative going backwards. In reverse gear the pedals swap roles: the brake
// drives backwards and the gas slows the car.
struct PedalCase {
    const char* name;
    float speed, target;
    bool inReverse;
    KestroInputs want;
};
void PrintTo(const PedalCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroPedals : public ::testing::TestWithParam<PedalCase> {};

// Gain 0.1 per km/h.
const PedalCase kPedals[] = {
    {"SpeedUp", 10, 15, false, {0.5f, 0, 0, 0}},
    {"FullGas", 0, 40, false, {1, 0, 0, 0}},
    {"SlowDown", 30, 25, false, {0, 0.5f, 0, 0}},
    {"HoldStillWithTheHandbrake", 1, 0, false, {0, 0, 0, 1}},
    {"StopFromSpeed", 20, 0, false, {0, 1, 0, 0}},
    {"AskForReverseFromStandstill", 0, -2.5f, false, {0, 0.5f, 0, 0}},
    {"ReverseDrivesWithTheBrake", -2, -6, true, {0, 0.4f, 0, 0}},
    {"ReverseSlowsWithGas", -10, -6, true, {0.4f, 0, 0, 0}},
    {"ReverseHoldStill", -1, 0, true, {0, 0, 0, 1}},
    {"BackToForwardsFromStandstill", 0, 3, true, {0.5f, 0, 0, 0}},
};

// The pedal is the speed gap times the gain, at most 1: from 10 to 15 gives 0.5, from 0 to 40 full
// gas. Changing direction from standstill wants at least half a pedal: -2.5 would give 0.25 and 3
// would give 0.3, yet both expect 0.5. Near standstill with target 0 the handbrake holds alone.
TEST_P(KestroPedals, FollowTheControllersGearRules) {
    const PedalCase& c = GetParam();
    const KestroInputs got = KestroDriveMath::SpeedPedals(c.speed, c.target, c.inReverse, 0.1f);
    EXPECT_NEAR(got.gas, c.want.gas, 1e-5);
    EXPECT_NEAR(got.brake, c.want.brake, 1e-5);
    EXPECT_EQ(got.steer, 0);
    EXPECT_NEAR(got.handbrake, c.want.handbrake, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, KestroPedals, ::testing::ValuesIn(kPedals),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quill
