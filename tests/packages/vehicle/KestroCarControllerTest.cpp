/*
 * Runs a four-wheeled car on simulated ground and checks how it accelerates, steers, brakes,
 * shifts, takes input, recovers and rolls. A test builds cars with VehicleRig, usually lets them
 * settle for a second, feeds inputs through Hold, keys, touches or the scenario hooks, and reads
 * speed, gear and pose back. Scripted input stays in force until it is replaced or cleared, so a
 * Hold also shapes the steps after it. Many limits are loose bounds, because the values come out
 * of a physics simulation and not a formula.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleRig.h"
#include "VehicleTestWorld.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroDesktopInput.h"
#include "packages/vehicle/KestroMobileControls.h"
#include "packages/vehicle/KestroPlayerVehicle.h"
#include "packages/vehicle/KestroSettings.h"
#include "packages/vehicle/KestroTouchButton.h"
#include "packages/vehicle/KestroWheelCollider.h"

namespace quill::test {
namespace {

// The result lies between -180 and 180, so headings near the back can flip sign; tests that turn
// the car that far have to allow for it.
float Heading(const GameObject* go) {
    const Vector3 f = go->transform()->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

class KestroDriving : public VehicleTestWorld {
protected:
    void SetUp() override {
        VehicleTestWorld::SetUp();
        // The physics defaults are restored before the ground and any car are built, so they start
        // from known settings.
        Physics::ResetSettings();
        VehicleRig::Ground();
    }
    void TearDown() override {
        VehicleTestWorld::TearDown();
        Physics::ResetSettings();
    }
    // Scripted inputs held for `seconds`.
    static void Hold(KestroCarController* c, KestroInputs in, float seconds) {
        // The input is not cleared when the time is up. Callers that want the car to coast must
        // call ClearScriptedInput themselves.
        c->SetScriptedInput(in);
        Seconds(seconds);
    }
};

struct HeadingCase {
    const char* name;
    float heading;
};
void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroAccelerate : public KestroDriving, public ::testing::WithParamInterface<HeadingCase> {};

// One heading along +z, one along +x and one with both components negative, so that a swapped axis
// or a lost sign shows up.
const HeadingCase kHeadings[] = {{"North", 0}, {"East", 90}, {"SouthWest", -135}};

TEST_P(KestroAccelerate, FullGasPicksUpSpeedAlongTheHeadingThroughTheGears) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0}, GetParam().heading);
    Seconds(1);  // settle on the springs
    const Vector3 start = car.root->transform()->position();
    // The car starts slightly above the ground; it must have come to rest before its acceleration
    // is measured.
    EXPECT_LT(car.controller->speed(), 0.5f);

    Hold(car.controller, {1, 0, 0, 0}, 8);
    const Vector3 moved = car.root->transform()->position() - start;
    // Built from the requested heading and not from the car's present direction, so a car that
    // drifts off line is caught.
    const Vector3 dir = Quaternion::Euler(0, GetParam().heading, 0) * Vector3::forward();
    EXPECT_GT(car.controller->speed(), 60);
    EXPECT_NEAR(car.controller->forwardSpeed(), car.controller->speed(), 0.5f);
    EXPECT_GT(Vector3::Dot(moved, dir), 60);
    // The cross product's length is the distance moved times the sine of the angle off line, so 2
    // percent allows a little over one degree.
    EXPECT_LT(Vector3::Cross(moved, dir).magnitude(), 0.02f * moved.magnitude()) << "straight";
    // Gears count from 0, so this asks for the third gear or higher.
    EXPECT_GE(car.controller->currentGear(), 2);
    EXPECT_EQ(car.controller->direction(), 1);
    EXPECT_NEAR(car.root->transform()->position().y, start.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Headings, KestroAccelerate, ::testing::ValuesIn(kHeadings),
                         [](const auto& i) { return std::string(i.param.name); });

struct SteerCase {
    const char* name;
    float steer;
};
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroSteer : public KestroDriving, public ::testing::WithParamInterface<SteerCase> {};

const SteerCase kSteers[] = {{"Right", 1}, {"Left", -1}, {"HalfRight", 0.5f}, {"HalfLeft", -0.5f}};

TEST_P(KestroSteer, TheHeadingTurnsTheWayOfTheSteer) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    Seconds(1);
    Hold(car.controller, {0.4f, 0, GetParam().steer, 0}, 4);
    const float turned = Heading(car.root);
    // The product is positive when the turn has the sign of the steer: -30 degrees with steer -1
    // gives 30 and passes. Half steer doubles the demand, since 0.5 times the turn must exceed 20,
    // which means more than 40 degrees.
    EXPECT_GT(turned * GetParam().steer, 20) << "turned " << turned;
    // The angle scales with the limit at the present speed, so half input gives half of that
    // limit.
    EXPECT_NEAR(car.controller->steerAngle(), car.controller->steerLimit() * GetParam().steer,
                1e-3);
    // An up vector with y above 0.95 means a tilt of less than about 18 degrees.
    EXPECT_LT(std::fabs(car.root->transform()->up().y - 1), 0.05f) << "stays on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Steer, KestroSteer, ::testing::ValuesIn(kSteers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(KestroDriving, SteeringNarrowsWithSpeed) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    KestroCarController* c = car.controller;
    Seconds(1);
    EXPECT_NEAR(c->steerLimit(), c->maxSteerAngle, 0.2f);
    Hold(c, {1, 0, 0, 0}, 6);
    // The limit is a linear blend from the standstill angle to the high-speed angle, by the share
    // of highSpeedSteerAngleAtSpeed reached.
    const float expected = Mathf::Lerp(c->maxSteerAngle, c->highSpeedSteerAngle,
                                       c->speed() / c->highSpeedSteerAngleAtSpeed);
    EXPECT_NEAR(c->steerLimit(), expected, 1e-3);
    // Makes sure the run was fast enough to matter: at least a quarter of the angle must be gone,
    // or the comparison above would prove little.
    EXPECT_LT(c->steerLimit(), c->maxSteerAngle * 0.75f);
}

TEST_F(KestroDriving, BrakeStopsThenHeldAtAStandstillItReversesAndGasBringsItBack) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    KestroCarController* c = car.controller;
    Seconds(1);
    Hold(c, {1, 0, 0, 0}, 4);
    const float fast = c->speed();
    ASSERT_GT(fast, 40);

    // Brake: slows down and comes to a stop going forwards.
    c->SetScriptedInput({0, 1, 0, 0});
    // Follows the lowest forward speed up to the switch, to show that reverse was engaged near a
    // standstill and not while still rolling fast.
    float minForward = fast;
    int frames = 0;
    // The cap of 600 frames ends the loop if reverse is never selected, so the test fails instead
    // of hanging.
    while (c->direction() == 1 && frames < 600) {
        Frames(1);
        ++frames;
        minForward = std::min(minForward, c->forwardSpeed());
    }
    EXPECT_EQ(c->direction(), -1) << "reverse is selected once stopped";
    EXPECT_LT(std::fabs(minForward), c->reverseEngageSpeed + 0.5f);
    EXPECT_GT(frames, 60) << "a real stop takes a while from " << fast << " km/h";

    // Still braking: now it drives backwards, up to the reverse top speed.
    const float z0 = car.root->transform()->position().z;
    Seconds(6);
    EXPECT_LT(c->forwardSpeed(), -10);
    EXPECT_GT(c->forwardSpeed(), -c->maxReverseSpeed - 1);
    EXPECT_LT(car.root->transform()->position().z, z0 - 5);

    // Gas brakes the reversing car, then selects forward again.
    c->SetScriptedInput({1, 0, 0, 0});
    frames = 0;
    // In reverse the pedals swap roles: gas slows the car first, and the direction changes only
    // afterwards.
    while (c->direction() == -1 && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(c->direction(), 1);
    Seconds(2);
    EXPECT_GT(c->forwardSpeed(), 5);
}

TEST_F(KestroDriving, GearsFollowTheSpeedUpAndDown) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    KestroCarController* c = car.controller;
    c->maxspeed = 100;  // top speed within the time
    Seconds(1);
    c->SetScriptedInput({1, 0, 0, 0});
    int gear = 0, shiftsUp = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        Frames(1);
        EXPECT_GE(c->currentGear(), gear) << "no downshift under full gas at " << c->speed();
        if (c->currentGear() > gear) ++shiftsUp;
        gear = c->currentGear();
    }
    EXPECT_EQ(gear, c->totalGears - 1);
    // The gear starts at 0 and may not drop, so as many shifts as there are steps to the top gear
    // means that none was skipped. With five gears, that is four shifts ending in gear 4.
    EXPECT_EQ(shiftsUp, c->totalGears - 1);
    EXPECT_NEAR(c->speed(), c->maxspeed, c->maxspeed * 0.05f) << "held near the top speed";

    c->SetScriptedInput({0, 0.6f, 0, 0});
    // Stops at speed 5, so the brake does not carry on into reverse and disturb the gear check.
    for (int i = 0; i < 20 * 60 && c->speed() > 5; ++i) {
        Frames(1);
        EXPECT_LE(c->currentGear(), gear);
        gear = c->currentGear();
    }
    EXPECT_EQ(c->currentGear(), 0);
}

TEST_F(KestroDriving, ScriptedInputWinsOverThePlayerUntilCleared) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    KestroCarController* c = car.controller;
    ASSERT_TRUE(c->isPlayerVehicle());
    KestroDesktopInput::SetKey(KestroDesktopInput::Key::W, true);
    KestroDesktopInput::SetKey(KestroDesktopInput::Key::D, true);
    Seconds(1);
    // W gives full gas and D full steer to the right; the initialiser's order is gas, brake,
    // steer.
    EXPECT_EQ(c->inputs(), (KestroInputs{1, 0, 1, 0}));
    const KestroInputs script{0.25f, 0, -0.5f, 1};
    c->SetScriptedInput(script);
    Frames(2);
    EXPECT_TRUE(c->isScripted());
    EXPECT_EQ(c->inputs(), script);
    c->ClearScriptedInput();
    Frames(2);
    // The keys were held throughout, so clearing the script hands control straight back to them.
    EXPECT_EQ(c->inputs(), (KestroInputs{1, 0, 1, 0}));
    // Set while a script is given and the keys are down: canControl has to override both.
    c->canControl = false;
    c->SetScriptedInput(script);
    Frames(2);
    EXPECT_EQ(c->inputs(), KestroInputs{}) << "a vehicle that may not be driven takes nothing";
}

TEST_F(KestroDriving, PlayerInputReachesOnlyThePlayersVehicle) {
    VehicleRig::Built a = VehicleRig::Car("A", {-5, 0.1f, 0});
    VehicleRig::Built b = VehicleRig::Car("B", {5, 0.1f, 0});
    EXPECT_EQ(KestroCarController::playerVehicle(), b.controller) << "the last to arrive";
    // Car B became the player on arrival, so A has to be chosen explicitly; otherwise the key
    // would drive B.
    KestroPlayerVehicle::Set(a.root);
    KestroDesktopInput::SetKey(KestroDesktopInput::Key::Up, true);
    Seconds(3);
    EXPECT_GT(a.controller->speed(), 10);
    EXPECT_LT(b.controller->speed(), 0.5f);
    EXPECT_EQ(b.controller->inputs(), KestroInputs{});
}

TEST_F(KestroDriving, OnScreenButtonsDriveThePlayersCarWhileTheControlsAreOn) {
    KestroSettings::SetControllerType(KestroControllerType::TouchButtons);
    GameObject* controls = MakeCanvas("kestroControls");
    controls->AddComponent<KestroMobileControls>();
    // This button's role is left at its default, which the gas reading below shows to be the gas;
    // the other one is set explicitly.
    MakeImage("Gas", controls, {1180, 100}, {120, 120})->AddComponent<KestroTouchButton>();
    auto* right =
        MakeImage("Right", controls, {300, 100}, {120, 120})->AddComponent<KestroTouchButton>();
    right->button = KestroMobileInput::Button::Right;
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    Seconds(1);

    EventSystem::PointerDown({1180, 100}, 0);
    // A different pointer number makes this a second finger, so gas and steer are held at the same
    // time.
    EventSystem::PointerDown({300, 100}, 1);
    Seconds(3);
    EXPECT_GT(car.controller->speed(), 10);
    EXPECT_GT(Heading(car.root), 10) << "turned right";
    EXPECT_FLOAT_EQ(car.controller->gasInput(), 1);

    // No pointer is lifted first. Switching the controls off has to release the held buttons, or
    // the car would keep driving by itself.
    controls->SetActive(false);  // the game hands the player to something else
    Frames(3);
    EXPECT_EQ(car.controller->inputs(), KestroInputs{});
}

TEST_F(KestroDriving, EngineOffGivesNoDriveAndParkedCarHolds) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    Seconds(1);
    car.controller->KillEngine();
    Hold(car.controller, {1, 0, 0, 0}, 2);
    // Covers both halves of the name: full gas gives no drive, and the car does not creep away on
    // its own.
    EXPECT_LT(car.controller->speed(), 0.5f);
    car.controller->StartEngine();
    Hold(car.controller, {1, 0, 0, 0}, 2);
    EXPECT_GT(car.controller->speed(), 10);
}

TEST_F(KestroDriving, ResetPutsAToppledVehicleBackOnItsWheels) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 1.2f, 0}, 30);
    car.root->transform()->SetRotation(Quaternion::Euler(0, 30, 180));  // on its roof
    Seconds(2);
    // A precondition: if the car had righted itself, the reset below would prove nothing.
    ASSERT_LT(car.root->transform()->up().y, -0.9f);

    const Vector3 before = car.root->transform()->position();
    car.controller->Repair();
    // Checked before any frame runs, so the lift by resetHeight is seen before gravity starts to
    // act on it.
    EXPECT_NEAR(car.root->transform()->position().y, before.y + car.controller->resetHeight, 1e-4);
    EXPECT_NEAR(Heading(car.root), 30, 0.5f) << "heading kept";
    Frames(1);
    EXPECT_LT(car.body->velocity().magnitude(), 0.5f) << "motion stopped";
    Seconds(3);
    EXPECT_GT(car.root->transform()->up().y, 0.999f);
    EXPECT_LT(car.body->angularVelocity().magnitude(), 0.01f);
    // Being upright is not enough; each wheel must be touching the ground again after the drop.
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(KestroDriving, MovingTheControllersObjectTeleportsIt) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    Seconds(1);
    Hold(car.controller, {1, 0, 0, 0}, 2);
    // Without this the full gas from Hold would continue after the teleport and drive the car away
    // from its new place.
    car.controller->ClearScriptedInput();
    car.controller->Teleport({100, 0.1f, 50}, Quaternion::Euler(0, 180, 0));
    Seconds(1);
    const Vector3 p = car.root->transform()->position();
    EXPECT_NEAR(p.x, 100, 0.05f);
    EXPECT_NEAR(p.z, 50, 0.05f);
    // The absolute value is used because a heading of 180 may just as well read as -180.
    EXPECT_NEAR(std::fabs(Heading(car.root)), 180, 0.5f);
    // Also shows that the speed gained before the teleport was not carried over.
    EXPECT_LT(car.controller->speed(), 0.5f);
}

TEST_F(KestroDriving, WheelModelsFollowTheTyresAndTheCentreOfMassFollowsItsMarker) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    Seconds(1);
    // Gas and full steer together make the wheels roll and turn, so models that stayed in their
    // starting pose would fail.
    Hold(car.controller, {0.5f, 0, 1, 0}, 1);
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        Vector3 p;
        Quaternion q;
        // Fills p and q with the tyre's position and rotation in the world, which the model is
        // compared with.
        car.wheels[i]->GetWorldPose(p, q);
        const Transform* m = car.models[i]->transform();
        EXPECT_LT((m->position() - p).magnitude(), 1e-4f);
        // The model keeps its quarter turn against the tyre's pose.
        EXPECT_NEAR(
            Quaternion::Angle(Quaternion::Inverse(q) * m->rotation(), Quaternion::Euler(0, 0, 90)),
            0, 0.1f);
    }
    // The marker's world position is converted into the car's own space, where the body's centre
    // of mass is given.
    const Vector3 marker = car.root->transform()->InverseTransformPoint(
        car.controller->COM.get()->transform()->position());
    EXPECT_LT((car.body->centerOfMass() - marker).magnitude(), 1e-4f);
    EXPECT_EQ(car.controller->Wheels().size(), 4u);
    EXPECT_NEAR(car.controller->wheelBase(), 2.7f, 1e-3);
}

TEST_F(KestroDriving, AntiRollBarsReduceBodyRollInATurn) {
    // Two cars side by side, one without bars, through the same fast turn.
    VehicleRig::Built soft = VehicleRig::Car("Soft", {-30, 0.1f, 0});
    VehicleRig::Built stiff = VehicleRig::Car("Stiff", {30, 0.1f, 0});
    // The cars differ only in the strength of their bars, so a difference in roll can be put down
    // to them.
    soft.controller->antiRollFrontHorizontal = soft.controller->antiRollRearHorizontal = 0;
    stiff.controller->antiRollFrontHorizontal = stiff.controller->antiRollRearHorizontal = 8000;
    // Both get the same inputs at the same moment and start 60 apart, which keeps their runs
    // comparable and separate.
    for (auto* c : {soft.controller, stiff.controller}) c->SetScriptedInput({1, 0, 0, 0});
    Seconds(3);
    for (auto* c : {soft.controller, stiff.controller}) c->SetScriptedInput({0.3f, 0, 1, 0});
    Seconds(2);
    // Roll: how far the right side has dropped, degrees.
    auto roll = [](const VehicleRig::Built& v) {
        // The y part of the right vector is the sine of the roll angle: 0.05 means about 2.9
        // degrees.
        return std::asin(Vector3::Dot(v.root->transform()->right(), Vector3::up())) *
               Mathf::Rad2Deg;
    };
    // Without a measurable roll on the soft car, the ratio below would compare noise.
    EXPECT_GT(std::fabs(roll(soft)), 0.3f) << "the turn rolls the body";
    // The bars must take off at least 30 percent: if the soft car rolls 2 degrees, the stiff one
    // must stay under 1.4.
    EXPECT_LT(std::fabs(roll(stiff)), std::fabs(roll(soft)) * 0.7f)
        << roll(soft) << " vs " << roll(stiff);
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

// The scenario "drive" step and "player" address go through the kit.
TEST_F(KestroDriving, ScenarioDriveStepHoldsThePlayersInputsAndPlayerIsItsObject) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    KestroCarController* c = car.controller;
    ScenarioHooks& hooks = ScenarioHooks::Get();
    // Both hooks are called below, so the test stops here if either has not been installed.
    ASSERT_TRUE(hooks.drive && hooks.player);
    EXPECT_EQ(hooks.player(), c->gameObject());
    // The hook takes throttle and then steer, while KestroInputs has the brake between them, so
    // -0.25 must arrive in the third place.
    hooks.drive({0.5, -0.25, 0, 0});
    EXPECT_TRUE(c->isScripted());
    Frames(2);
    EXPECT_EQ(c->inputs(), (KestroInputs{0.5f, 0, -0.25f, 0}));
    hooks.drive({-1, 0, 0, 0});  // a negative throttle is the brake pedal
    Frames(2);
    EXPECT_EQ(c->inputs(), (KestroInputs{0, 1, 0, 0}));
    // An empty command ends the script and returns the car to the player, unlike zeros, which
    // would hold the pedals released.
    hooks.drive({});
    EXPECT_FALSE(c->isScripted());
}

}  // namespace
}  // namespace quill::test
