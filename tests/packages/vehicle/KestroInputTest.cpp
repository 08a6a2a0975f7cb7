/*
 * Follows player input from the raw devices to the four values a car receives. Desktop keys and
 * gamepad, and the on-screen devices, each keep static state that is read for a given controller
 * type; KestroPlayerInput::Read takes the type from the settings and merges both sides. The tests
 * write device state directly, read it back at each level and then release it. They count on
 * starting with default settings and nothing held, since all of this state is shared.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

#include "VehicleTestWorld.h"
#include "engine/core/Application.h"
#include "engine/script/TypeInfo.h"
#include "engine/window/Input.h"
#include "packages/vehicle/KestroDesktopInput.h"
#include "packages/vehicle/KestroMobileInput.h"
#include "packages/vehicle/KestroPlayerInput.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill::test {
namespace {

using Key = KestroDesktopInput::Key;
using Type = KestroControllerType;

// Compares value by value so a failure shows which one is off. An empty {} as the wanted value
// means everything at zero.
void ExpectInputs(const KestroInputs& got, const KestroInputs& want) {
    EXPECT_FLOAT_EQ(got.gas, want.gas);
    EXPECT_FLOAT_EQ(got.brake, want.brake);
    EXPECT_FLOAT_EQ(got.steer, want.steer);
    EXPECT_FLOAT_EQ(got.handbrake, want.handbrake);
}

class KestroSettingsTest : public VehicleTestWorld {};

// Asking for the mobile controller before one was ever chosen gives TouchButtons. After that the
// last mobile choice returns: Gamepad is not a mobile type, so passing through it leaves Tilt
// remembered.
TEST_F(KestroSettingsTest, StartsOnKeyboardAndRemembersTheLastMobileType) {
    EXPECT_EQ(KestroSettings::controllerType(), Type::Keyboard);
    EXPECT_FALSE(KestroSettings::isMobile());
    KestroSettings::UseMobileController();
    EXPECT_EQ(KestroSettings::controllerType(), Type::TouchButtons);

    KestroSettings::SetControllerType(Type::Tilt);
    KestroSettings::SetControllerType(Type::Gamepad);
    EXPECT_EQ(KestroSettings::mobileControllerType(), Type::Tilt);
    KestroSettings::UseMobileController();
    EXPECT_EQ(KestroSettings::controllerType(), Type::Tilt);

    KestroSettings::Reset();
    EXPECT_EQ(KestroSettings::controllerType(), Type::Keyboard);
    EXPECT_EQ(KestroSettings::mobileControllerType(), Type::TouchButtons);
}

// Static fields have no object, hence the null instance in each get and set.
TEST_F(KestroSettingsTest, StaticFieldsAreReachableByReflectionWithTheEnumNames) {
    const TypeInfo* info = TypeRegistry::Find("KestroSettings");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->create) << "never placed in a scene";
    const FieldInfo* f = info->FindField("controllerType");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isStatic);
    EXPECT_EQ(f->type.enumNames, KestroControllerTypeNames());

    // Writing the field must do the same work as SetControllerType, so the remembered mobile type
    // changes along with it.
    f->set(nullptr, Value::Int(int(Type::SteeringWheel)));
    EXPECT_EQ(KestroSettings::controllerType(), Type::SteeringWheel);
    EXPECT_EQ(info->FindField("mobileControllerType")->get(nullptr).i, int(Type::SteeringWheel));
    EXPECT_EQ(f->get(nullptr).i, int(Type::SteeringWheel));

    // Each refused write throws before it stores anything: a number outside the enum, a type the
    // mobile field does not accept and a negative sensitivity.
    EXPECT_THROW(f->set(nullptr, Value::Int(17)), std::invalid_argument);
    EXPECT_THROW(info->FindField("mobileControllerType")->set(nullptr, Value::Int(2)),
                 std::invalid_argument);
    EXPECT_THROW(info->FindField("tiltSensitivity")->set(nullptr, Value::Float(-1)),
                 std::invalid_argument);
    EXPECT_EQ(KestroSettings::controllerType(), Type::SteeringWheel) << "bad writes change nothing";
}

// Copying an initializer_list does not copy its keys, so cases must come from an array that
// outlives the tests, as kKeys does.
struct KeyCase {
    const char* name;
    std::initializer_list<Key> down;
    KestroInputs want;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroKeyboard : public VehicleTestWorld, public ::testing::WithParamInterface<KeyCase> {};

const KeyCase kKeys[] = {
    {"Nothing", {}, {0, 0, 0, 0}},
    {"UpArrow", {Key::Up}, {1, 0, 0, 0}},
    {"W", {Key::W}, {1, 0, 0, 0}},
    {"DownAndS", {Key::Down, Key::S}, {0, 1, 0, 0}},
    {"LeftArrow", {Key::Left}, {0, 0, -1, 0}},
    {"D", {Key::D}, {0, 0, 1, 0}},
    {"LeftAndRightCancel", {Key::A, Key::Right}, {0, 0, 0, 0}},
    {"SpaceIsTheHandbrake", {Key::Space, Key::Up}, {1, 0, 0, 1}},
};

// The same keys are read directly and through the player input, which is on Keyboard by default.
// Asked for TouchButtons, the desktop side must report nothing even while keys are down. Opposite
// keys add up to zero: A gives -1 and Right gives +1.
TEST_P(KestroKeyboard, KeysBecomeInputs) {
    for (Key k : GetParam().down) KestroDesktopInput::SetKey(k, true);
    ExpectInputs(KestroDesktopInput::Read(Type::Keyboard), GetParam().want);
    ExpectInputs(KestroPlayerInput::Read(), GetParam().want);
    ExpectInputs(KestroDesktopInput::Read(Type::TouchButtons), {});
    for (Key k : GetParam().down) KestroDesktopInput::SetKey(k, false);
    ExpectInputs(KestroDesktopInput::Read(Type::Keyboard), {});
}

INSTANTIATE_TEST_SUITE_P(Keys, KestroKeyboard, ::testing::ValuesIn(kKeys),
                         [](const auto& i) { return std::string(i.param.name); });

// Pedals are limited to 1 and steering to -1: brake 2.0 reads as 1 and steer -1.5 as -1. The
// stored pad values stay invisible to the Keyboard type.
TEST_F(KestroSettingsTest, GamepadIsReadClampedAndOnlyForItsType) {
    KestroDesktopInput::SetGamepad(0.4f, 2.0f, -1.5f, 0);
    ExpectInputs(KestroDesktopInput::Read(Type::Gamepad), {0.4f, 1, -1, 0});
    ExpectInputs(KestroDesktopInput::Read(Type::Keyboard), {});
}

struct MobileCase {
    Type type;
    KestroInputs want;
};
void PrintTo(const MobileCase& c, std::ostream* os) {
    *os << KestroControllerTypeNames()[int(c.type)];
}

class KestroMobileRead : public VehicleTestWorld,
                         public ::testing::WithParamInterface<MobileCase> {};

// Every device at once: gas 0.5, handbrake 1, right button 1 (left 0.25), wheel -0.4,
// stick (0.3, -0.6), sideways acceleration 2 m/s^2 (tilt sensitivity 0.25: steer 0.5).
const MobileCase kMobile[] = {
    {Type::TouchButtons, {0.5f, 0, 0.75f, 1}}, {Type::SteeringWheel, {0.5f, 0, -0.4f, 1}},
    {Type::Tilt, {0.5f, 0, 0.5f, 1}},          {Type::Joystick, {0, 0.6f, 0.3f, 1}},
    {Type::Keyboard, {0.5f, 0, 0.35f, 1}},
};

// All devices are set so that reading a wrong one shows up. TouchButtons steer by right minus
// left, 1 - 0.25 = 0.75. The Joystick takes its pedals from the stick, so y = -0.6 becomes brake
// 0.6 and the gas button is ignored, but the handbrake button still counts. Keyboard adds buttons
// and wheel: 0.75 - 0.4 = 0.35.
TEST_P(KestroMobileRead, EachTypeReadsItsOwnDevices) {
    KestroMobileInput::SetButton(KestroMobileInput::Button::Gas, 0.5f);
    KestroMobileInput::SetButton(KestroMobileInput::Button::Handbrake, 1);
    KestroMobileInput::SetButton(KestroMobileInput::Button::Right, 1);
    KestroMobileInput::SetButton(KestroMobileInput::Button::Left, 0.25f);
    KestroMobileInput::SetSteeringWheel(-0.4f);
    KestroMobileInput::SetJoystick({0.3f, -0.6f});
    KestroMobileInput::SetAccelerometer({2, -9.8f, 0});
    ExpectInputs(KestroMobileInput::Read(GetParam().type), GetParam().want);

    KestroSettings::SetControllerType(GetParam().type);
    ExpectInputs(KestroPlayerInput::Read(), GetParam().want);
    // The release has to clear the accelerometer as well, or the Tilt case would go on steering.
    KestroPlayerInput::ReleaseAll();
    ExpectInputs(KestroPlayerInput::Read(), {});
}

INSTANTIATE_TEST_SUITE_P(Types, KestroMobileRead, ::testing::ValuesIn(kMobile), [](const auto& i) {
    return KestroControllerTypeNames()[int(i.param.type)];
});

// The keys count here although the type is TouchButtons, for which KestroDesktopInput::Read alone
// returns nothing. Steering is added and then limited, so -1 and -1 give -1.
TEST_F(KestroSettingsTest, KeysAndOnScreenControlsCombine) {
    KestroSettings::SetControllerType(Type::TouchButtons);
    KestroDesktopInput::SetKey(Key::Left, true);
    KestroMobileInput::SetButton(KestroMobileInput::Button::Gas, 0.3f);
    KestroMobileInput::SetButton(KestroMobileInput::Button::Left, 1);
    // The stronger pedal wins; two full left turns stay a full left turn.
    ExpectInputs(KestroPlayerInput::Read(), {0.3f, 0, -1, 0});
    KestroDesktopInput::SetKey(Key::W, true);
    ExpectInputs(KestroPlayerInput::Read(), {1, 0, -1, 0});
}

// The stick is scaled by its length, 5, so its direction is kept; limiting each axis alone would
// turn {3, 4} into {1, 1}.
TEST_F(KestroSettingsTest, StickBeyondTheDiscIsNormalised) {
    KestroMobileInput::SetJoystick({3, 4});
    EXPECT_FLOAT_EQ(KestroMobileInput::joystick().x, 0.6f);
    EXPECT_FLOAT_EQ(KestroMobileInput::joystick().y, 0.8f);
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

// Windowed, the kit's desktop devices follow the engine's keys and pad each frame.
TEST_F(VehicleTestWorld, WindowedKeysAndPadReachTheKitsDesktopInput) {
    Application::isHeadless = false;
    Input::SetKey("w", true);
    Input::SetKey("space", true);
    Frames(1);
    EXPECT_TRUE(KestroDesktopInput::IsKeyDown(KestroDesktopInput::Key::W));
    EXPECT_TRUE(KestroDesktopInput::IsKeyDown(KestroDesktopInput::Key::Space));
    EXPECT_FALSE(KestroDesktopInput::IsKeyDown(KestroDesktopInput::Key::S));
    EXPECT_EQ(KestroDesktopInput::Read(KestroControllerType::Keyboard).gas, 1.0f);
    Input::ReleaseAll();
    // Releasing the engine's keys reaches the kit's own key state only with the next frame.
    Frames(1);
    EXPECT_FALSE(KestroDesktopInput::IsKeyDown(KestroDesktopInput::Key::W));
    // The flag is global, so it must be put back for later tests. The checks above use EXPECT, so
    // a failed one does not skip this line.
    Application::isHeadless = true;
}

}  // namespace
}  // namespace quill::test
