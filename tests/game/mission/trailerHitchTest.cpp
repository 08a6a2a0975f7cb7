#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "trailerScene.h"

namespace quill::test::trailer {
namespace {

constexpr const char* kHitchTruck = "AmericanTrucks/AmericanTruck1";

// Where the kingpin is (1.3 m over the trailer's connector) and where the fifth wheel is (the
// same height over the truck's): the two must stay together however the rig moves.
Vector3 KingpinAt(GameObject* o) {
    return o->transform()->Find("TrailerConnector")->TransformPoint({0, 1.3f, 0});
}
float Heading(GameObject* o) {
    const Vector3 f = o->transform()->forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

struct HitchCase {
    const char* name;
    const char* trailer;
    float throttle, steer;
    float turn;     // degrees the truck turns before the case ends (0: drive `seconds`)
    float seconds;  // the longest the case drives
};
void PrintTo(const HitchCase& c, std::ostream* os) {
    *os << c.name;
}

// The shipped truck and trailers on a level yard.
class HitchYard : public TrailerScene {
protected:
    void SetUp() override {
        TrailerScene::SetUp();
        Ground();
    }
    // The truck backed onto the trailer as a player does, then left a second to settle.
    void Couple(const std::string& truckPath, const std::string& trailerPath) {
        trailerObject = TrailerBehind(trailerPath, truckPath, 2.5f);
        truck = Spawn(truckPath, {0, 0, 0});
        Camera(truck);
        Frames(2);
        ASSERT_TRUE(ReverseUntilCoupled(truck));
        Seconds(1);
    }
    float PinGap() const { return (KingpinAt(truck) - KingpinAt(trailerObject)).magnitude(); }

    GameObject* truck = nullptr;
    GameObject* trailerObject = nullptr;
};

class TrailerHitch : public HitchYard, public ::testing::WithParamInterface<HitchCase> {};

TEST_P(TrailerHitch, TheKingpinStaysOnTheFifthWheel) {
    const HitchCase& c = GetParam();
    Couple(kHitchTruck, c.trailer);
    auto* car = truck->GetComponent<KestroCarController>();
    const bool rest = c.throttle == 0;
    car->SetScriptedInput({c.throttle, 0, c.steer, rest ? 1.0f : 0.0f});
    const float start = Heading(truck);
    float worst = PinGap(), turned = 0;
    for (int i = 0; i < int(c.seconds * 60); ++i) {
        Frames(1);
        worst = std::max(worst, PinGap());
        turned = std::fabs(std::remainder(Heading(truck) - start, 360.0f));
        if (c.turn > 0 && turned >= c.turn) break;
    }
    if (c.turn > 0) {
        EXPECT_GE(turned, c.turn) << "the turn was driven";
    }
    if (!rest) {
        EXPECT_GT(car->speed(), 10) << "km/h: it was towing";
    }
    EXPECT_TRUE(Coupled());
    EXPECT_LT(worst, 0.05f) << "m between kingpin and fifth wheel";
}

INSTANTIATE_TEST_SUITE_P(
    Drives, TrailerHitch,
    ::testing::Values(HitchCase{"Straight", "KestroAssets/FlatbedTrailer", 0.7f, 0, 0, 8},
                      HitchCase{"TurnLeft", "KestroAssets/FlatbedTrailer", 0.5f, -1, 90, 20},
                      HitchCase{"TurnRight", "KestroAssets/FlatbedTrailer", 0.5f, 1, 90, 20},
                      HitchCase{"CarrierTurnRight", "KestroAssets/CarCarrierTrailer", 0.5f, 1, 90,
                                20},
                      HitchCase{"AtRest", "KestroAssets/FlatbedTrailer", 0, 0, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct HoldCase {
    const char* name;
    const char* truck;
    const char* trailer;  // null: the truck alone
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class RigHold : public HitchYard, public ::testing::WithParamInterface<HoldCase> {};

// Driven a little, stopped and left on the handbrake on level ground: nothing creeps.
TEST_P(RigHold, TheHandbrakeHoldsItForTenSeconds) {
    const HoldCase& c = GetParam();
    if (c.trailer) {
        Couple(c.truck, c.trailer);
    } else {
        truck = Spawn(c.truck, {0, 0, 0});
        Camera(truck);
        Frames(2);
    }
    auto* car = truck->GetComponent<KestroCarController>();
    car->SetScriptedInput({0.5f, 0, 0, 0});
    Seconds(2);
    car->SetScriptedInput({0, 0, 0, 1});
    Seconds(4);  // stop and settle on the springs
    const Vector3 truck0 = truck->transform()->position();
    const Vector3 trailer0 = trailerObject ? trailerObject->transform()->position() : Vector3{};
    Seconds(10);
    EXPECT_LT((truck->transform()->position() - truck0).magnitude(), 0.01f) << "m";
    if (trailerObject) {
        EXPECT_LT((trailerObject->transform()->position() - trailer0).magnitude(), 0.01f) << "m";
        EXPECT_TRUE(Coupled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rigs, RigHold,
    ::testing::Values(
        HoldCase{"Truck1", "AmericanTrucks/AmericanTruck1", nullptr},
        HoldCase{"Truck2", "AmericanTrucks/AmericanTruck2", nullptr},
        HoldCase{"Truck3", "AmericanTrucks/AmericanTruck3", nullptr},
        HoldCase{"Truck1Flatbed", "AmericanTrucks/AmericanTruck1", "KestroAssets/FlatbedTrailer"},
        HoldCase{"Truck2Carrier", "AmericanTrucks/AmericanTruck2",
                 "KestroAssets/CarCarrierTrailer"},
        HoldCase{"Truck3Iron", "AmericanTrucks/AmericanTruck3", "KestroAssets/IronTrailer"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test::trailer
