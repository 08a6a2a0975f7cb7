/*
 * Flies a DroneController on a rigid body of mass 1500 through real world ticks and checks the
 * motion, tilt, rotor speed, parked state, scripted input and events that result. Input is held
 * until it is changed, so a test typically sets the sticks once, runs the world for some seconds
 * and then reads the transform or the body. Tables of cases drive the stick, tilt and parked
 * tests, and displacements are measured from the shared start position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "packages/drone/DroneController.h"

namespace quill {
namespace {

constexpr Vector3 kStart{0, 50, 0};

class DroneTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        heli = GameObject::Create("Heli");
        heli->tag = "Heli";
        heli->transform()->SetPosition(kStart);
        body = heli->AddComponent<Rigidbody>();
        body->SetMass(1500);
        heli->AddComponent<BoxCollider>()->SetSize({3, 2.5f, 9});
        drone = heli->AddComponent<DroneController>();
    }
    void TearDown() override { World::Get().Reset(); }

    static void Run(float seconds) {
        // Rounding to whole ticks keeps a float error from dropping one: 3 seconds gives 180
        // ticks.
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) World::Get().Tick(1.0 / 60);
    }
    Vector3 position() const { return heli->transform()->position(); }
    // Signed degrees in (-180, 180].
    static float Signed(float degrees) { return Mathf::DeltaAngle(0, degrees); }
    float yaw() const { return Signed(heli->transform()->eulerAngles().y); }

    GameObject* heli = nullptr;
    Rigidbody* body = nullptr;
    DroneController* drone = nullptr;
};

struct StickCase {
    const char* name;
    // Filled by position as strafe, drive, turn, lift, so {0, 1, 0, 0} is full forward drive.
    DroneInput input;
    float seconds;
    Vector3 along;      // unit direction the drone must travel, zero: stay put
    float minDistance;  // along `along`
    float minYaw, maxYaw;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.name;
}

class DroneSticks : public DroneTest, public ::testing::WithParamInterface<StickCase> {};

// The yaw limits of the two turning cases stay well inside 180 degrees, because a larger turn
// would wrap to the other sign in yaw() and miss its range.
const StickCase kSticks[] = {
    {"ClimbsOnLift", {0, 0, 0, 1}, 3, Vector3::up(), 10, -1, 1},
    {"DescendsOnNegativeLift", {0, 0, 0, -1}, 3, Vector3::down(), 6, -1, 1},
    {"MovesForwardOnDrive", {0, 1, 0, 0}, 4, Vector3::forward(), 25, -1, 1},
    {"MovesBackOnNegativeDrive", {0, -1, 0, 0}, 4, Vector3::back(), 25, -1, 1},
    {"MovesRightOnStrafe", {1, 0, 0, 0}, 4, Vector3::right(), 15, -1, 1},
    {"YawsRightOnTurn", {0, 0, 1, 0}, 2, Vector3::zero(), 0, 90, 140},
    {"YawsLeftOnNegativeTurn", {0, 0, -1, 0}, 2, Vector3::zero(), 0, -140, -90},
    {"HoversWithCentredSticks", {0, 0, 0, 0}, 5, Vector3::zero(), 0, -1, 1},
};

TEST_P(DroneSticks, MovesAsTheSticksSay) {
    const StickCase& c = GetParam();
    drone->SetInput(c.input.strafe, c.input.drive, c.input.turn, c.input.lift);
    Run(c.seconds);
    Vector3 moved = position() - kStart;
    // Splits the displacement into the part along the expected direction and the rest. If the
    // drone moved (0.2, 12, 0) and up was asked for, along is 12 and off is (0.2, 0, 0), against a
    // limit of 0.05 * 12 + 0.1 = 0.7. With a zero direction along is 0 and off is the whole
    // displacement, so a drone that should stay put may drift by less than 0.1.
    float along = Vector3::Dot(moved, c.along);
    Vector3 off = moved - c.along * along;
    EXPECT_GE(along, c.minDistance) << "moved " << moved.x << "," << moved.y << "," << moved.z;
    // Whatever is not the asked-for direction stays small.
    EXPECT_LT(off.magnitude(), 0.05f * std::fabs(along) + 0.1f)
        << "moved " << moved.x << "," << moved.y << "," << moved.z;
    EXPECT_GE(yaw(), c.minYaw);
    EXPECT_LE(yaw(), c.maxYaw);
}

// The case names become part of the test names, so they must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sticks, DroneSticks, ::testing::ValuesIn(kSticks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroneTest, HoldsAltitudeAfterTheSticksAreReleased) {
    // Uses all four axes at once, so the hover has to be reached from a climbing, turning and
    // sideways flight.
    drone->SetInput(0.5f, 1, 0.3f, 1);
    Run(3);
    drone->SetInput(0, 0, 0, 0);
    Run(8);  // brakes to a hover
    // Taken after the braking time, so the checks below measure only the drift of the hover
    // itself.
    Vector3 held = position();
    Run(10);
    EXPECT_NEAR(position().y, held.y, 0.1f);
    EXPECT_LT((position() - held).magnitude(), 0.25f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
}

TEST_F(DroneTest, StaysBelowItsTopSpeeds) {
    drone->SetInput(0, 1, 0, 1);
    Run(8);
    Vector3 v = body->velocity();
    // Eight seconds must be enough to reach both limits. The horizontal speed is checked twice: it
    // may fall short by up to 0.5 but overshoot by no more than 0.05.
    EXPECT_NEAR(v.y, drone->maxClimbSpeed, 0.2f);
    EXPECT_NEAR(std::hypot(v.x, v.z), drone->maxForwardSpeed, 0.5f);
    EXPECT_LE(std::hypot(v.x, v.z), drone->maxForwardSpeed + 0.05f);
}

struct TiltCase {
    const char* name;
    DroneInput input;
    // Used as factors of maxTilt: a pitch of 1 expects the nose down by the full maxTilt, -1
    // expects it up by as much.
    float pitch, roll;  // degrees; + pitch is nose down, + roll is left side down
};
void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name;
}

class DroneTilt : public DroneTest, public ::testing::WithParamInterface<TiltCase> {};

const TiltCase kTilts[] = {
    {"NoseDownGoingForward", {0, 1, 0, 0}, 1, 0},
    {"NoseUpGoingBack", {0, -1, 0, 0}, -1, 0},
    {"RightSideDownGoingRight", {1, 0, 0, 0}, 0, -1},
    {"LeftSideDownGoingLeft", {-1, 0, 0, 0}, 0, 1},
    {"LevelInAHover", {0, 0, 0, 0}, 0, 0},
};

TEST_P(DroneTilt, TiltsTheBodyTowardsTheMovement) {
    const TiltCase& c = GetParam();
    drone->SetInput(c.input.strafe, c.input.drive, c.input.turn, c.input.lift);
    Run(3);
    Vector3 e = heli->transform()->eulerAngles();
    EXPECT_NEAR(Signed(e.x), c.pitch * drone->maxTilt, 1.0f);
    EXPECT_NEAR(Signed(e.z), c.roll * drone->maxTilt, 1.0f);
}

TEST_P(DroneTilt, TiltsTheModelInsteadWhenItHasOne) {
    const TiltCase& c = GetParam();
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(heli->transform(), false);
    // With a model set, the root has to stay level within half a degree, and the tilt is read from
    // the model's local angles, so the body's own rotation doesn't enter into it.
    drone->tiltModel = model;
    drone->SetInput(c.input.strafe, c.input.drive, c.input.turn, c.input.lift);
    Run(3);
    Vector3 bodyTilt = heli->transform()->eulerAngles();
    EXPECT_NEAR(Signed(bodyTilt.x), 0, 0.5f);
    EXPECT_NEAR(Signed(bodyTilt.z), 0, 0.5f);
    Vector3 e = model->transform()->localEulerAngles();
    EXPECT_NEAR(Signed(e.x), c.pitch * drone->maxTilt, 1.0f);
    EXPECT_NEAR(Signed(e.z), c.roll * drone->maxTilt, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Tilt, DroneTilt, ::testing::ValuesIn(kTilts),
                         [](const auto& info) { return std::string(info.param.name); });

// Parked: the game disables the controller, or makes the body kinematic, or both.
struct ParkedCase {
    const char* name;
    bool controllerEnabled;
    bool kinematic;
};
void PrintTo(const ParkedCase& c, std::ostream* os) {
    *os << c.name;
}

class DroneParked : public DroneTest, public ::testing::WithParamInterface<ParkedCase> {};

const ParkedCase kParked[] = {
    {"DisabledController", false, false},
    {"KinematicBody", true, true},
    {"Both", false, true},
};

TEST_P(DroneParked, AppliesNothing) {
    const ParkedCase& c = GetParam();
    // Either flag alone must be enough to ground the drone, although all four sticks are pushed
    // fully over.
    drone->SetEnabled(c.controllerEnabled);
    body->SetIsKinematic(c.kinematic);
    drone->SetInput(1, 1, 1, 1);
    const float seconds = 1;
    Run(seconds);
    EXPECT_EQ(drone->rotorSpeed(), 0.0f);
    Vector3 moved = position() - kStart;
    // A kinematic body isn't moved by gravity, so it must stay where it is. A dynamic one with a
    // disabled controller still falls.
    if (c.kinematic) {
        EXPECT_LT(moved.magnitude(), 1e-4f);
    } else {
        // Free fall, nothing else.
        float fall = 0.5f * 9.81f * seconds * seconds;
        // One second of free fall is 0.5 * 9.81 = 4.905 units. The 5% margin, about 0.25, leaves
        // room for integration in discrete steps.
        EXPECT_NEAR(moved.y, -fall, 0.05f * fall);
        EXPECT_LT(std::hypot(moved.x, moved.z), 1e-3f);
        EXPECT_LT(body->angularVelocity().magnitude(), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Parked, DroneParked, ::testing::ValuesIn(kParked),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroneTest, ReArmedItFliesAgain) {
    drone->SetEnabled(false);
    body->SetIsKinematic(true);
    Run(1);
    // Each of the two conditions grounds the drone by itself, so both have to be undone before it
    // can climb.
    drone->SetEnabled(true);
    body->SetIsKinematic(false);
    drone->Lift(1);
    Run(2);
    EXPECT_GT(position().y, kStart.y + 5);
}

TEST_F(DroneTest, ScriptedInputOverridesThePlayerUntilCleared) {
    // The player pushes down while the script pushes up, so the direction of travel shows which of
    // them is in control.
    drone->Lift(-1);
    drone->SetScriptedInput(0, 0, 0, 1);
    EXPECT_TRUE(drone->scripted());
    Run(2);
    float afterScript = position().y;
    EXPECT_GT(afterScript, kStart.y + 4);
    drone->ClearScriptedInput();
    EXPECT_FALSE(drone->scripted());
    // The player's value survived the scripted phase and takes effect again without a new stick
    // event.
    EXPECT_EQ(drone->input().lift, -1.0f);
    // The drone is still climbing when the script ends, so the three seconds cover stopping the
    // climb as well as sinking 2 units below that height.
    Run(3);
    EXPECT_LT(position().y, afterScript - 2);
}

TEST_F(DroneTest, StickEventsReachTheInputsByMethodName) {
    // How the touch sticks are wired: one float per call, by name.
    struct Bound {
        const char* method;
        // A pointer to member lets one loop check the axis that belongs to each method name.
        float DroneInput::*axis;
    };
    const Bound bound[] = {{"Strafe", &DroneInput::strafe},
                           {"Drive", &DroneInput::drive},
                           {"Turn", &DroneInput::turn},
                           {"Lift", &DroneInput::lift}};
    for (const Bound& b : bound) {
        drone->CallMethod(b.method, {Value::Float(0.25)});
        EXPECT_FLOAT_EQ(drone->playerInput().*b.axis, 0.25f) << b.method;
        drone->CallMethod(b.method, {Value::Float(7)});
        EXPECT_FLOAT_EQ(drone->playerInput().*b.axis, 1.0f) << b.method << " clamps";
        // The previous call left the axis at 1, so this shows that NaN sets it to 0 and doesn't
        // keep the old value.
        drone->CallMethod(b.method, {Value::Float(std::nan(""))});
        EXPECT_FLOAT_EQ(drone->playerInput().*b.axis, 0.0f) << b.method << " ignores NaN";
    }
}

TEST_F(DroneTest, RotorSpeedFollowsTheSticks) {
    // No tick runs in this test: the rotor speed has to follow from the current input at once.
    EXPECT_FLOAT_EQ(drone->rotorSpeed(), drone->hoverRotorSpeed);
    drone->SetInput(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(drone->rotorSpeed(), 1.0f);
    drone->SetInput(0, 0.5f, 0, 0);
    // Input moves the speed from the hover value towards 1 in proportion. With a hover speed of
    // 0.6, half drive would give 0.6 + 0.4 * 0.5 = 0.8.
    EXPECT_FLOAT_EQ(drone->rotorSpeed(),
                    drone->hoverRotorSpeed + (1 - drone->hoverRotorSpeed) * 0.5f);
}

TEST_F(DroneTest, ActivationIsAnnouncedEachTime) {
    int calls = 0;
    // Added after SetUp has built the drone, so only the two reactivations below are counted, one
    // through the component and one through its object.
    drone->activated.AddListener([&] { ++calls; });
    drone->SetEnabled(false);
    drone->SetEnabled(true);
    heli->SetActive(false);
    heli->SetActive(true);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// The scenario "fly" step holds the helicopter's inputs, then lets go.
TEST_F(DroneTest, ScenarioFlyStepHoldsTheInputsThenLetsGo) {
    // ASSERT ends the test here if no hook is installed, before the calls below use it.
    ASSERT_TRUE(ScenarioHooks::Get().fly);
    ScenarioHooks::Get().fly({0, 0, 0, 1});
    EXPECT_TRUE(drone->scripted());
    Run(2);
    EXPECT_GT(position().y, kStart.y + 5);
    // An input with all axes at zero ends the scripted control; it isn't held as a scripted hover.
    ScenarioHooks::Get().fly({});
    EXPECT_FALSE(drone->scripted());

    body->SetIsKinematic(true);  // parked: nothing is flying
    // With no drone able to fly, the hook must fail loudly, so that a scenario step can't pass
    // without effect.
    EXPECT_THROW(ScenarioHooks::Get().fly({0, 1, 0, 0}), std::runtime_error);
}

}  // namespace
}  // namespace quill
