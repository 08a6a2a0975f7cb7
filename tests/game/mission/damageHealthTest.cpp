/*
 * Feeds contacts to the vehicle's CollisionController and checks what each costs in health, on the
 * health bar, in the log, in sound and in the repair dialog. The fixture opens a scene first and
 * then builds a plain box truck in it, because what the controller does at its start depends on
 * the scene. Most tests hand the controller a made-up contact through Hit and read the outcome at
 * once, with no physics step between. The last test lets the physics bring truck and pedestrian
 * together, to show that a real contact takes the same path.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "damageScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/mission/CollisionController.h"

namespace quill::test::damage {
namespace {

// Compared with exact equality, which works because 50000 has an exact float form.
const Vector3 kOutOfPlay{50000, 50000, 50000};

class DamageHealth : public DamageScene {
protected:
    // SceneName is virtual and is called here rather than in a constructor, so a derived fixture's
    // scene is the one opened before the truck is made.
    void SetUp() override {
        DamageScene::SetUp();
        OpenScene(SceneName());
        Vehicle();
    }
    virtual const char* SceneName() const { return "GamePlay"; }
    // Gravity is off because the fixture lays no ground under the truck. The closing frame lets
    // the controller start before a test looks at it or sends it a hit.
    void Vehicle() {
        vehicle = GameObject::Create("Truck");
        vehicle->tag = "Car";
        body = vehicle->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(8000);
        vehicle->AddComponent<BoxCollider>()->SetSize({2.5f, 2, 8});
        controller = vehicle->AddComponent<CollisionController>();
        Frames(1);
    }
    // A hit as the physics reports it, the vehicle at `speed` m/s meeting something at rest.
    GameObject* Hit(const std::string& tag, float speed) {
        // Each call makes a fresh object, so a series of hits is a series of different objects. At
        // z = 6 it stands clear of the truck's 8 m box, whose front is at z = 4.
        GameObject* other = GameObject::Create("Other");
        other->tag = tag;
        other->transform()->SetPosition({0, 0, 6});
        body->SetVelocity({0, 0, speed});
        Collision c;
        c.gameObject = other;
        c.transform = other->transform();
        // The other's velocity minus the truck's: at 10.5 m/s this is 0 - 10.5 = -10.5 along z.
        // The body's own velocity is set to match, so both sources give the same speed.
        c.relativeVelocity = {0, 0, -speed};
        controller->OnCollisionEnter(c);
        return other;
    }
    bool RepairOpen() const { return game->repairDialog->activeSelf(); }

    GameObject* vehicle = nullptr;
    Rigidbody* body = nullptr;
    CollisionController* controller = nullptr;
};

TEST_F(DamageHealth, TheVehicleStartsAtFullHealthInTheGameplayScene) {
    EXPECT_EQ(game->vehicleHealth, 1.0f);
    EXPECT_EQ(healthBar->fillAmount(), 1.0f);
    EXPECT_EQ(controller->truckRigidBody.get(), body);
}

class DamageElsewhere : public DamageHealth {
protected:
    const char* SceneName() const override { return "garage_scene"; }
};

// Health of 100 and a half-filled bar are what stood before the truck was made; the controller
// must neither reset them to 1 nor take hold of the rigidbody here.
TEST_F(DamageElsewhere, ASetUpInAnotherSceneLeavesHealthAlone) {
    EXPECT_EQ(game->vehicleHealth, 100.0f);
    EXPECT_EQ(healthBar->fillAmount(), 0.5f);
    EXPECT_EQ(controller->truckRigidBody.get(), nullptr);
}

struct HitCase {
    const char* name;
    const char* tag;
    float speed;   // m/s
    float cost;    // health taken
    bool removed;  // the other object is moved out of play
    const char* log;
};
// GoogleTest picks this up by overload, so a failing case is reported by name instead of as raw
// bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class DamageHits : public DamageHealth, public ::testing::WithParamInterface<HitCase> {};

TEST_P(DamageHits, CostsByTagAndSpeed) {
    const HitCase& c = GetParam();
    GameObject* other = Hit(c.tag, c.speed);
    // The comparison below is exact, so this has to be the same single-precision subtraction that
    // the controller's result comes from.
    const float want = 1.0f - c.cost;
    EXPECT_EQ(game->vehicleHealth, want);
    EXPECT_EQ(healthBar->fillAmount(), c.cost > 0 ? want : 1.0f);
    EXPECT_EQ(other->transform()->position() == kOutOfPlay, c.removed);
    // An empty log in the table means the log is not checked, not that nothing may be written.
    if (*c.log) {
        EXPECT_TRUE(Logged(c.log)) << c.log;
    }
    // The clip goes with the removal: a pedestrian taken out of play is heard, while traffic and
    // free hits leave the clip unset.
    const bool voice = c.removed;
    EXPECT_EQ(game->audioSource->clip != nullptr, voice);
    if (voice) {
        const bool female = std::string(c.tag) == "FemalePedestrain";
        EXPECT_EQ(game->audioSource->clip,
                  female ? game->femaleAudioClips[0] : game->maleAudioClips[0]);
    }
    EXPECT_FALSE(RepairOpen());
}

// The rows fix the limits: a "Pedestrain" costs 0.2 even at 0 m/s, while "FemalePedestrain" and
// "TrafficCar" cost nothing at exactly 10 and their full price at 10.5.
INSTANTIATE_TEST_SUITE_P(
    Table, DamageHits,
    ::testing::Values(HitCase{"MaleAtWalkingPace", "Pedestrain", 1.4f, 0.2f, true, "Male"},
                      HitCase{"MaleStanding", "Pedestrain", 0, 0.2f, true, "Male"},
                      HitCase{"FemaleAtExactlyTen", "FemalePedestrain", 10, 0, false, ""},
                      HitCase{"FemaleAboveTen", "FemalePedestrain", 10.5f, 0.2f, true, ""},
                      HitCase{"TrafficAtExactlyTen", "TrafficCar", 10, 0, false, ""},
                      HitCase{"TrafficAtTenAndAHalf", "TrafficCar", 10.5f, 0.3f, false,
                              "Collider with Traffic Car"},
                      HitCase{"UntaggedFast", "Untagged", 30, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageHealth, ATrafficHitLogsTheNewHealth) {
    Hit("TrafficCar", 10.5f);
    const auto at = std::find(lines.begin(), lines.end(), "Collider with Traffic Car");
    ASSERT_NE(at, lines.end());
    // Guards the read of the following line, since the match could be the last one logged.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), "0.7");
}

struct SeriesCase {
    const char* name;
    const char* tag;
    int hitsBeforeWreck;  // hits that leave health above zero
};
void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.name;
}

class DamageSeries : public DamageHealth, public ::testing::WithParamInterface<SeriesCase> {};

// Single-precision steps: five pedestrian hits leave a sliver above zero, three traffic hits
// leave about 0.1.
TEST_P(DamageSeries, TheRepairDialogOpensAtTheFirstHitThatReachesZero) {
    const SeriesCase& c = GetParam();
    const float step = std::string(c.tag) == "TrafficCar" ? 0.3f : 0.2f;
    float expected = 1.0f;
    for (int i = 1; i <= c.hitsBeforeWreck; ++i) {
        Hit(c.tag, 12);
        // Subtracted hit by hit rather than as 1 - i * step, so that rounding builds up as it does
        // in the controller and the exact comparison holds.
        expected -= step;
        EXPECT_EQ(game->vehicleHealth, expected) << "hit " << i;
        EXPECT_GT(game->vehicleHealth, 0) << "hit " << i;
        EXPECT_FALSE(RepairOpen()) << "hit " << i;
    }
    Hit(c.tag, 12);
    EXPECT_LE(game->vehicleHealth, 0);
    EXPECT_EQ(healthBar->fillAmount(), 0.0f);
    EXPECT_TRUE(RepairOpen());
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageSeries,
                         ::testing::Values(SeriesCase{"SixthPedestrian", "Pedestrain", 5},
                                           SeriesCase{"FourthTrafficCar", "TrafficCar", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lower bound would catch a change to double precision, where five steps of 0.2 leave about
// 5.6e-17 instead.
TEST_F(DamageHealth, FiveStepsOfPointTwoLeaveAboutThreeHundredMillionths) {
    for (int i = 0; i < 5; ++i) Hit("Pedestrain", 0);
    EXPECT_GT(game->vehicleHealth, 1e-8f);
    EXPECT_LT(game->vehicleHealth, 1e-7f);
}

// Health itself may go negative, 0.2 - 0.3 = -0.1, while the bar stops at 0.
TEST_F(DamageHealth, BelowZeroFromALowStartOpensTheDialogWithAnEmptyBar) {
    game->vehicleHealth = 0.2f;
    Hit("TrafficCar", 11);
    EXPECT_NEAR(game->vehicleHealth, -0.1f, 1e-6);
    EXPECT_EQ(healthBar->fillAmount(), 0.0f);
    EXPECT_TRUE(RepairOpen());
}

// Ten hits take 10 * 0.3 = 3 from 100. The 97 left is still far above the 1 that fills the bar, so
// the bar does not move.
TEST_F(DamageHealth, AfterARepairTheBarStaysFullAndTheDialogWaitsForZeroAgain) {
    game->vehicleHealth = 100;  // the repair dialog's value
    healthBar->SetFillAmount(1);
    for (int i = 0; i < 10; ++i) Hit("TrafficCar", 15);
    EXPECT_NEAR(game->vehicleHealth, 97, 1e-3);
    EXPECT_EQ(healthBar->fillAmount(), 1.0f);
    EXPECT_FALSE(RepairOpen());
}

// The truck's front starts at z = 4 and the walker's near face at 7.7, so at 4 m/s they meet after
// about 0.9 s. The loop stops once the walker is moved; a health of exactly 0.8 then shows that
// the contact was charged once.
TEST_F(DamageHealth, DrivingIntoAPedestrianCostsHealthAndTakesItOutOfPlay) {
    GameObject* ped = GameObject::Create("Walker");
    ped->tag = "Pedestrain";
    ped->transform()->SetPosition({0, 0, 8});
    ped->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ped->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    body->SetVelocity({0, 0, 4});
    for (int i = 0; i < 120 && ped->transform()->position() != kOutOfPlay; ++i) Frames(1);
    EXPECT_EQ(ped->transform()->position(), kOutOfPlay);
    EXPECT_EQ(game->vehicleHealth, 1.0f - 0.2f);
    EXPECT_TRUE(Logged("Male"));
}

}  // namespace
}  // namespace quill::test::damage
