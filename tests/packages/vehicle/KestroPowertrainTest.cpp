/*
 * Steps a gearbox model directly, with no world or car around it, and checks its gear, torque and
 * engine speed. Update takes the speed, a reverse flag and the step, and moves the shift state on
 * in time; WheelTorque takes throttle and speed and answers from that state. So the tests call
 * Update, or Ramp which loops over it, before they look at torque or RPM.
 */
#include <gtest/gtest.h>

#include "packages/vehicle/KestroPowertrain.h"

namespace quill {
namespace {

// Drives the gearbox through a speed ramp at the fixed step; returns the gear after each step.
std::vector<int> Ramp(KestroPowertrain& p, float from, float to, float seconds) {
    // The loop is inclusive, so both end speeds are fed in: 30 s gives 1500 steps and 1501
    // updates. `seconds` must cover at least one step, as `steps` is a divisor.
    std::vector<int> gears;
    const int steps = int(seconds / 0.02f);
    for (int i = 0; i <= steps; ++i) {
        p.Update(from + (to - from) * float(i) / float(steps), false, 0.02f);
        gears.push_back(p.currentGear());
    }
    return gears;
}

TEST(KestroPowertrain, ShiftsUpThroughEveryGearAndDownAgainWithoutHunting) {
    KestroPowertrain p;
    const std::vector<int> up = Ramp(p, 0, p.maxspeed, 30);
    EXPECT_EQ(up.back(), p.totalGears - 1);
    for (size_t i = 1; i < up.size(); ++i) EXPECT_GE(up[i], up[i - 1]) << "step " << i;

    // Goes on from the top gear the first ramp reached; a Reset here would lose it.
    const std::vector<int> down = Ramp(p, p.maxspeed, 0, 30);
    EXPECT_EQ(down.back(), 0);
    for (size_t i = 1; i < down.size(); ++i) EXPECT_LE(down[i], down[i - 1]) << "step " << i;
}

TEST(KestroPowertrain, EachGearHoldsAcrossItsBandAtASteadySpeed) {
    KestroPowertrain p;
    for (int g = 0; g < p.totalGears; ++g) {
        SCOPED_TRACE(g);
        // Middle of gear g's band: reached from below, it stays there.
        const float lo = g == 0 ? 0 : p.GearTopSpeed(g - 1);
        const float mid = (lo + p.GearTopSpeed(g)) * 0.5f;
        p.Reset();
        Ramp(p, 0, mid, 20);
        const std::vector<int> held = Ramp(p, mid, mid, 5);
        EXPECT_EQ(held.front(), g);
        EXPECT_EQ(held.back(), g);
    }
}

TEST(KestroPowertrain, NoTorqueWhileShiftingAndNoneAtTopSpeed) {
    KestroPowertrain p;
    // A single update at 95 % of the first band already changes up, so the shift point lies below
    // the band's top.
    p.Update(p.GearTopSpeed(0) * 0.95f, false, 0.02f);
    ASSERT_EQ(p.currentGear(), 1);
    EXPECT_TRUE(p.changingGear());
    EXPECT_EQ(p.WheelTorque(1, p.GearTopSpeed(0) * 0.95f), 0);
    Ramp(p, p.GearTopSpeed(0) * 0.95f, p.GearTopSpeed(0) * 0.95f, p.gearShiftingDelay + 0.05f);
    EXPECT_FALSE(p.changingGear());
    EXPECT_GT(p.WheelTorque(1, p.GearTopSpeed(0) * 0.95f), 0);
    EXPECT_EQ(p.WheelTorque(1, p.maxspeed), 0);
    EXPECT_EQ(p.WheelTorque(0, 10), 0);
}

TEST(KestroPowertrain, TorqueFallsWithEachGearAndFollowsTheCurve) {
    KestroPowertrain p;
    for (int g = 1; g < p.totalGears; ++g) EXPECT_LT(p.GearFactor(g), p.GearFactor(g - 1));
    EXPECT_FLOAT_EQ(p.CurveAt(0), p.torqueCurve.front().y);
    // Holds for straight-line interpolation with 0.3 midway between the first two points.
    EXPECT_FLOAT_EQ(p.CurveAt(0.3f), (p.torqueCurve[0].y + p.torqueCurve[1].y) / 2);
    EXPECT_FLOAT_EQ(p.CurveAt(2), p.torqueCurve.back().y);
    // Without points the curve is a flat 1, so the torque below is engineTorque times throttle
    // alone.
    p.torqueCurve.clear();
    EXPECT_FLOAT_EQ(p.CurveAt(0.5f), 1);
    // Standing start, first gear, full throttle: the whole engine torque times the curve.
    p.Update(0, false, 0.02f);
    EXPECT_FLOAT_EQ(p.WheelTorque(1, 0), p.engineTorque);
    EXPECT_FLOAT_EQ(p.WheelTorque(0.5f, 0), p.engineTorque / 2);
    EXPECT_FLOAT_EQ(p.engineRPM(), p.minEngineRPM);
}

TEST(KestroPowertrain, ReverseIsOneGearUpToItsOwnTopSpeed) {
    KestroPowertrain p;
    Ramp(p, 0, 100, 10);
    ASSERT_GT(p.currentGear(), 0);
    p.Update(0, true, 0.02f);
    EXPECT_TRUE(p.reversing());
    EXPECT_EQ(p.currentGear(), 0);
    p.Update(p.maxReverseSpeed * 0.99f, true, 0.02f);
    EXPECT_EQ(p.currentGear(), 0) << "no upshift in reverse";
    EXPECT_GT(p.WheelTorque(1, p.maxReverseSpeed * 0.5f), 0);
    EXPECT_EQ(p.WheelTorque(1, p.maxReverseSpeed), 0);
    // At 99 % of the reverse top speed an evenly rising RPM is 1 % of its span below maximum,
    // inside the 2 % allowed.
    EXPECT_NEAR(p.engineRPM(), p.maxEngineRPM, (p.maxEngineRPM - p.minEngineRPM) * 0.02f);
}

}  // namespace
}  // namespace quill
