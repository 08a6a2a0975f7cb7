/*
 * Checks the trailer's own physics step apart from coupling: what it takes over from the towing
 * vehicle, how it places its centre of mass and passes on the gas, and how its anti-roll pushes
 * follow from wheel travel. Build makes a plain two-wheeled trailer with round numbers and can
 * leave either wheel without ground, so forces can be worked out by hand. Later tests spawn
 * shipped trailers to check lifters, markers and the quad type. Build must come before any frame
 * is run, since the trailer picks up its tow and sorts its wheels on its first run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/mission/QuadTrailer.h"
#include "trailerScene.h"

namespace quill::test::trailer {
namespace {

constexpr float kRadius = 0.5f;
constexpr float kTravel = 0.3f;
// Differs from the 50000 a trailer starts with, so a test can tell that the tow's value was taken
// over.
constexpr float kTowAntiRoll = 30000;

// A two-wheeled trailer body under a towing vehicle, standing with its wheels at rest height
// over ground boxes laid only where the case says.
class TrailerPhysics : public TrailerScene {
protected:
    void Build(bool groundLeft, bool groundRight) {
        for (float x : {-1.0f, 1.0f}) {
            if (x < 0 ? !groundLeft : !groundRight) continue;
            GameObject* g = GameObject::Create("Ground");
            // Each box is 3.9 wide around x = 2 or -2 and so ends 0.05 short of the middle: a
            // wheel at x = 1 or -1 stands on its own side's box and cannot touch the other. The
            // top is at y = 0.
            g->transform()->SetPosition({x * 2, -0.5f, 0});
            g->AddComponent<BoxCollider>()->SetSize({3.9f, 1, 6});
        }
        tow = GameObject::Create("Tow");
        // High above the trailer and kinematic, so it neither falls nor touches anything; it is
        // there to supply gas and anti-roll values.
        tow->transform()->SetPosition({0, 50, 0});
        tow->AddComponent<Rigidbody>()->SetIsKinematic(true);
        car = tow->AddComponent<KestroCarController>();
        car->antiRollFrontHorizontal = kTowAntiRoll;
        // Far from the front value, so taking the wrong one of the two would show at once.
        car->antiRollRearHorizontal = 1;

        body = GameObject::Create("Trailer");
        // The height is 0.5 + 0.3 / 2 = 0.65: with the hub at body height, a wheel hanging out
        // half its travel just reaches the ground at y = 0.
        body->transform()->SetPosition({0, kRadius + kTravel * 0.5f, 0});
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetMass(2000);
        body->AddComponent<BoxCollider>()->SetSize({2, 0.4f, 4});
        // The box spans 0.6 to 1.0 above the body's origin, well clear of the ground, so the
        // wheels alone carry the trailer.
        body->GetComponent<BoxCollider>()->SetCenter({0, 0.8f, 0});
        GameObject* com = GameObject::Create("COM");
        com->transform()->SetParent(body->transform(), false);
        com->transform()->SetLocalPosition({0, 0.2f, -0.3f});
        // Right first, so the split is by side and not by order.
        for (float x : {1.0f, -1.0f}) {
            GameObject* w = GameObject::Create(x < 0 ? "L" : "R");
            w->transform()->SetParent(body->transform(), false);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(kRadius);
            wc->SetSuspensionDistance(kTravel);
            (x < 0 ? left : right) = wc;
            w->transform()->SetLocalPosition({x, 0, 0});
        }
        physics = body->AddComponent<TruckTrailer>();
        physics->COM = com->transform();
        physics->wheelColliders = {right, left};
        // The parent is the sole link from the trailer to its tow, so it has to be set before the
        // first frame. Unlike the calls above, this one leaves out the false: the body stays down
        // at the ground although the tow is at y = 50.
        body->transform()->SetParent(tow->transform());
    }

    GameObject* tow = nullptr;
    GameObject* body = nullptr;
    KestroCarController* car = nullptr;
    TruckTrailer* physics = nullptr;
    WheelCollider* left = nullptr;
    WheelCollider* right = nullptr;
};

TEST_F(TrailerPhysics, FirstRunTakesTheTowsAntiRollAndSplitsTheWheelsBySide) {
    Build(true, true);
    // Still the trailer's own value, because Build runs no frame; the next frame replaces it with
    // 30000.
    EXPECT_EQ(physics->antiRoll, 50000);
    Frames(1);
    EXPECT_EQ(physics->carController.get(), car);
    EXPECT_EQ(physics->rigid.get(), body->GetComponent<Rigidbody>());
    EXPECT_EQ(physics->antiRoll, kTowAntiRoll);
    EXPECT_EQ(body->GetComponent<Rigidbody>()->interpolation(),
              RigidbodyInterpolation::Interpolate);
    // The sizes are asserted first because the lines below index into both lists.
    ASSERT_EQ(physics->leftWheelColliders.size(), 1u);
    ASSERT_EQ(physics->rightWheelColliders.size(), 1u);
    EXPECT_EQ(physics->leftWheelColliders[0].get(), left);
    EXPECT_EQ(physics->rightWheelColliders[0].get(), right);
}

TEST_F(TrailerPhysics, EachStepPutsTheCentreOfMassAtTheMarkerAndPassesOnTheGas) {
    Build(true, true);
    car->SetScriptedInput({0.6f, 0, 0, 0});
    Frames(3);
    // Given in the body's local space, which is why it can be compared with the marker's local
    // position from Build.
    const Vector3 com = body->GetComponent<Rigidbody>()->centerOfMass();
    EXPECT_LT((com - Vector3{0, 0.2f, -0.3f}).magnitude(), 1e-4f);
    EXPECT_FLOAT_EQ(car->gasInput(), 0.6f);
    // The gas is passed on as it is: at 0.6 gas both wheels get a motor torque of 0.6, with no
    // scaling.
    EXPECT_FLOAT_EQ(left->motorTorque(), car->gasInput());
    EXPECT_FLOAT_EQ(right->motorTorque(), car->gasInput());
}

struct AntiRollCase {
    const char* name;
    bool groundLeft, groundRight;
};
void PrintTo(const AntiRollCase& c, std::ostream* os) {
    *os << c.name;
}

class TrailerAntiRoll : public TrailerPhysics,
                        public ::testing::WithParamInterface<AntiRollCase> {};

// A grounded wheel at rest hangs out half its travel; an airborne one counts as fully out and is
// never pushed.
TEST_P(TrailerAntiRoll, OnlyGroundedWheelsArePushedByTheTravelDifference) {
    const AntiRollCase& c = GetParam();
    Build(c.groundLeft, c.groundRight);
    Frames(2);  // one physics step
    // Confirms that the ground boxes produced the intended contacts; otherwise the expected travel
    // and push counts would be wrong.
    ASSERT_EQ(left->isGrounded(), c.groundLeft);
    ASSERT_EQ(right->isGrounded(), c.groundRight);
    bool g = false;
    const float travelL = TowedTrailer::Travel(*left, g);
    // Travel is a fraction of the suspension distance: 0.5 at rest, 1 when fully out. The
    // tolerance allows for the little the wheel moves in one physics step.
    EXPECT_NEAR(travelL, c.groundLeft ? 0.5f : 1.0f, 0.02f);
    const float travelR = TowedTrailer::Travel(*right, g);
    EXPECT_NEAR(travelR, c.groundRight ? 0.5f : 1.0f, 0.02f);

    const auto pushes = physics->AntiRollPushes();
    // There is one push per grounded wheel, left before right, which is the order in which i walks
    // the list below.
    ASSERT_EQ(pushes.size(), std::size_t(c.groundLeft) + std::size_t(c.groundRight));
    // The difference in travel times the stiffness, applied with opposite signs on the two sides.
    // With the left wheel in the air it is (1.0 - 0.5) * 30000 = 15000, and the right wheel is
    // pushed up by that. With the right one in the air it is -15000, and the minus on the left
    // side turns it into an upward push too. With both grounded it is close to 0.
    const float force = (travelL - travelR) * kTowAntiRoll;
    std::size_t i = 0;
    if (c.groundLeft) {
        EXPECT_LT((pushes[i].position - left->transform()->position()).magnitude(), 1e-5f);
        EXPECT_LT((pushes[i].force - left->transform()->up() * -force).magnitude(), 1e-2f);
        ++i;
    }
    if (c.groundRight) {
        EXPECT_LT((pushes[i].position - right->transform()->position()).magnitude(), 1e-5f);
        EXPECT_LT((pushes[i].force - right->transform()->up() * force).magnitude(), 1e-2f);
    }
    // One side up: the grounded wheel is pushed by half the stiffness.
    if (c.groundLeft != c.groundRight) {
        // About 15000, give or take 600.
        EXPECT_NEAR(pushes[0].force.magnitude(), 0.5f * kTowAntiRoll, 0.02f * kTowAntiRoll);
    }
}

INSTANTIATE_TEST_SUITE_P(Wheels, TrailerAntiRoll,
                         ::testing::Values(AntiRollCase{"BothGrounded", true, true},
                                           AntiRollCase{"LeftAirborne", false, true},
                                           AntiRollCase{"RightAirborne", true, false},
                                           AntiRollCase{"BothAirborne", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One flag serves for both lifters, since a mission type hides the two together or leaves both
// shown.
struct LifterCase {
    const char* missionType;
    bool lifterShown;
};
void PrintTo(const LifterCase& c, std::ostream* os) {
    *os << c.missionType;
}

class TrailerTemplates : public TrailerScene, public ::testing::WithParamInterface<LifterCase> {};

// Creation shows the marker and the first run hides the lifters in "TruckTransport" missions
// only; the double-decker lifter stays as the template has it otherwise.
TEST_P(TrailerTemplates, LiftersAndMarkerFollowTheMissionType) {
    // Set before the trailer is spawned, because the marker's state is decided at creation, before
    // a frame has run.
    GameManager::Instance().missionType = GetParam().missionType;
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address.
    const bool truckTransport = GetParam().missionType == std::string("TruckTransport");
    GameObject* t = Spawn("KestroAssets/DoubleDeckerTrailer", {0, 0, 0});
    auto* physics = t->GetComponent<TruckTrailer>();
    ASSERT_NE(physics->lifter.get(), nullptr);
    ASSERT_NE(physics->doubleDeckerLifter.get(), nullptr);
    physics->doubleDeckerLifter->SetActive(true);  // as the Limo mission shows it
    EXPECT_EQ(t->GetComponent<MinimapMarker>()->enabled(), truckTransport);
    Frames(1);
    EXPECT_TRUE(physics->lifter->activeSelf()) << "nothing runs before coupling";
    // Does by hand what coupling does to this component, so its first run happens without a truck.
    physics->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(physics->lifter->activeSelf(), GetParam().lifterShown);
    // The lifter was switched on above, so finding it on means that the first run left it alone,
    // and finding it off means that the run hid it.
    EXPECT_EQ(physics->doubleDeckerLifter->activeSelf(), GetParam().lifterShown);
}

INSTANTIATE_TEST_SUITE_P(Missions, TrailerTemplates,
                         ::testing::Values(LifterCase{"TruckTransport", false},
                                           LifterCase{"CarLoading", true},
                                           LifterCase{"HeliShifting", true}),
                         [](const auto& info) { return std::string(info.param.missionType); });

// The quad trailer shares the TowedTrailer base, so a lookup by the base type finds it, while a
// lookup for TruckTrailer comes back null.
TEST_F(TrailerScene, QuadTrailerIsTheSameTrailerButNotTheOneCouplingSwitches) {
    GameObject* t = Spawn("KestroAssets/QuadTrailer", {0, 0, 0});
    EXPECT_NE(t->GetComponent<QuadTrailer>(), nullptr);
    EXPECT_NE(t->GetComponent<TowedTrailer>(), nullptr);
    EXPECT_EQ(t->GetComponent<TruckTrailer>(), nullptr);
    const TypeInfo* quad = TypeRegistry::Find("QuadTrailer");
    ASSERT_NE(quad, nullptr);
    // The fields must be found by name on the QuadTrailer type itself, including those it shares
    // with the other trailer. A missing one is reported by its name.
    for (const char* field :
         {"carController", "rigid", "COM", "wheelColliders", "leftWheelColliders",
          "rightWheelColliders", "antiRoll", "lifter", "doubleDeckerLifter"})
        EXPECT_NE(quad->FindField(field), nullptr) << field;
}

}  // namespace
}  // namespace quill::test::trailer
