/*
 * Puts shipped trucks and trailers on a level ground box and checks that they couple and tow, and
 * that the column on the trailer's connector shows only while coupling is still to be done. In
 * both tests the trailer is placed first, measured from the truck template's own connector, and
 * the truck is then reversed from the origin until GameManager's `isTrailerAttach` goes true. That
 * flag is global, so the tests rely on the fixture resetting it before and after each one.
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
void PrintTo(const RigCase& c, std::ostream* os) {
    *os << c.truck << "+" << c.trailer;
}

class TrailerRigs : public TrailerScene, public ::testing::WithParamInterface<RigCase> {};

// Every shipped trailer couples to a shipped truck by backing onto it, stands on all its
// wheels, and follows the truck up to speed with the hitch closed.
TEST_P(TrailerRigs, BacksOnCouplesAndTows) {
    const std::string truckPath = std::string("AmericanTrucks/") + GetParam().truck;
    Ground();
    // The gap is measured from the truck's connector, not its origin: with the connector at local
    // z -3, a gap of 2 would put the trailer at z -5.
    GameObject* trailerObject =
        TrailerBehind(std::string("KestroAssets/") + GetParam().trailer, truckPath, 2);
    GameObject* truck = Spawn(truckPath, {0, 0, 0});
    ASSERT_TRUE(ReverseUntilCoupled(truck));
    Seconds(2);
    for (WheelCollider* w : trailerObject->GetComponentsInChildren<WheelCollider>())
        EXPECT_TRUE(w->isGrounded()) << w->name();
    // The y of `up` is the cosine of the tilt, so 0.999 allows about 2.6 degrees at rest, and the
    // 0.995 used after towing about 5.7.
    EXPECT_GT(trailerObject->transform()->up().y, 0.999f);
    EXPECT_GT(truck->transform()->up().y, 0.999f);

    auto* car = truck->GetComponent<KestroCarController>();
    car->SetScriptedInput({0.8f, 0, 0, 0});
    float worstGap = 0;
    // Eight seconds at 60 ticks each. The gap is sampled on every tick because a hitch that opened
    // under load and closed again would pass a check made only at the end.
    for (int i = 0; i < 8 * 60; ++i) {
        Frames(1);
        worstGap = std::max(worstGap, HitchGap(trailerObject));
    }
    EXPECT_GT(car->speed(), 25) << "km/h";
    EXPECT_LT(worstGap, 0.02f) << "m";
    EXPECT_GT(trailerObject->transform()->up().y, 0.995f);
    EXPECT_EQ(trailerObject->parentObject(), truck);
}

INSTANTIATE_TEST_SUITE_P(Templates, TrailerRigs,
                         ::testing::Values(RigCase{"AmericanTruck1", "FlatbedTrailer"},
                                           RigCase{"AmericanTruck1", "CarCarrierTrailer"},
                                           RigCase{"AmericanTruck2", "DoubleDeckerTrailer"},
                                           RigCase{"AmericanTruck2", "CarTrailer"},
                                           RigCase{"AmericanTruck3", "IronTrailer"},
                                           RigCase{"AmericanTruck3", "FlatbedTrailer"}),
                         [](const auto& info) {
                             // Joined by an underscore, not the plus sign of PrintTo, because
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name.
                             return std::string(info.param.truck) + "_" + info.param.trailer;
                         });

}  // namespace
}  // namespace quill::test::trailer

namespace quill::test::trailer {
namespace {

// The kingpin's glowing column: there to find the trailer where it is to be coupled, gone once
// it is, and never shown where the trailer is a loading stage or scenery.
TEST_F(TrailerScene, TheCouplingColumnShowsOnlyWhereATrailerIsToBeCoupled) {
    Ground();
    struct Case {
        const char* missionType;
        bool shown;
    };
    for (const Case c : {Case{"TruckTransport", true}, Case{"CarLoading", false},
                         Case{"HeliUnloading", false}, Case{"", true}}) {
        // Set before the spawn, so the trailer's components find the mission type in place when
        // they first run.
        GameManager::Instance().missionType = c.missionType;
        GameObject* t = Spawn("KestroAssets/CarCarrierTrailer", {40, 0, 0});
        Frames(1);
        Renderer* column = nullptr;
        for (Transform* child : t->transform()->children())
            if (child->gameObject()->CompareTag("TrailerConnector"))
                column = child->gameObject()->GetComponent<Renderer>();
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->enabled(), c.shown) << c.missionType;
        Destroy(t);
        Frames(1);
    }
    // The loop leaves the last case's mission type behind, so the coupling half sets its own.
    GameManager::Instance().missionType = "TruckTransport";
    const std::string truckPath = "AmericanTrucks/AmericanTruck1";
    GameObject* trailerObject = TrailerBehind("KestroAssets/FlatbedTrailer", truckPath, 2);
    GameObject* truck = Spawn(truckPath, {0, 0, 0});
    Frames(1);
    Renderer* column = trailerObject->transform()->Find("TrailerConnector")->gameObject()
                           ->GetComponent<Renderer>();
    // Checked before reversing too, so that the hidden column afterwards is a change made by
    // coupling.
    EXPECT_TRUE(column->enabled());
    ASSERT_TRUE(ReverseUntilCoupled(truck));
    EXPECT_FALSE(column->enabled()) << "coupled: hidden";
}

}  // namespace
}  // namespace quill::test::trailer
