/*
 * Checks truck and trailer templates in pairs by driving them through the simulated yard. A
 * RigCase names the two templates, and the test builds their resource paths from it. The rig then
 * goes through fixed stages, each relying on the one before: spawn, reverse until the attach flag
 * is set, settle, and pull away while the hitch is measured.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "trailerScene.h"

namespace quill::test::trailer {
namespace {

struct RigCase {
    const char* truck;
    const char* trailer;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RigCase;
// failures then print the pair instead of raw bytes.
void PrintTo(const RigCase& c, std::ostream* os) {
    *os << c.truck << "+" << c.trailer;
}

class TrailerRigs : public TrailerScene, public ::testing::WithParamInterface<RigCase> {};

// Every shipped trailer couples to a shipped truck by backing onto it, stands on all its
// wheels, and follows the truck up to speed with the hitch closed.
TEST_P(TrailerRigs, BacksOnCouplesAndTows) {
    const std::string truckPath = std::string("AmericanTrucks/") + GetParam().truck;
    Ground();
    GameObject* trailerObject =
        TrailerBehind(std::string("KestroAssets/") + GetParam().trailer, truckPath, 2);
    GameObject* truck = Spawn(truckPath, {0, 0, 0});
    ASSERT_TRUE(ReverseUntilCoupled(truck));
    Seconds(2);
    for (WheelCollider* w : trailerObject->GetComponentsInChildren<WheelCollider>())
        EXPECT_TRUE(w->isGrounded()) << w->name();
    EXPECT_GT(trailerObject->transform()->up().y, 0.999f);
    EXPECT_GT(truck->transform()->up().y, 0.999f);

    auto* car = truck->GetComponent<KestroCarController>();
    car->SetScriptedInput({0.8f, 0, 0, 0});
    float worstGap = 0;
    // 480 ticks of 1/60 s make eight seconds. The gap is sampled after each tick, so a hitch that
    // opens briefly and closes again still fails the test.
    for (int i = 0; i < 8 * 60; ++i) {
        Frames(1);
        worstGap = std::max(worstGap, HitchGap(trailerObject));
    }
    EXPECT_GT(car->speed(), 25) << "km/h";
    EXPECT_LT(worstGap, 0.02f) << "m";
    EXPECT_GT(trailerObject->transform()->up().y, 0.995f);
    EXPECT_EQ(trailerObject->parentObject(), truck);
}

// Templates repeat across pairs, so the test name joins both, as in AmericanTruck1_FlatbedTrailer
// and AmericanTruck3_FlatbedTrailer.
INSTANTIATE_TEST_SUITE_P(Templates, TrailerRigs,
                         ::testing::Values(RigCase{"AmericanTruck1", "FlatbedTrailer"},
                                           RigCase{"AmericanTruck1", "CarCarrierTrailer"},
                                           RigCase{"AmericanTruck2", "DoubleDeckerTrailer"},
                                           RigCase{"AmericanTruck2", "CarTrailer"},
                                           RigCase{"AmericanTruck3", "IronTrailer"},
                                           RigCase{"AmericanTruck3", "FlatbedTrailer"}),
                         [](const auto& info) {
                             return std::string(info.param.truck) + "_" + info.param.trailer;
                         });

}  // namespace
}  // namespace quill::test::trailer
