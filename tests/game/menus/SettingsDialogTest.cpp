// The settings dialog: where the frame stands for each controller type, the buttons' types,
// sliding at play speed and jumping over a paused game, and the interstitial on opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "MenusTest.h"
#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ConfigManager.h"
#include "game/session/SettingsDialog.h"

namespace quill::test {
namespace {

using Type = KestroControllerType;

// Checks how the settings dialog keeps three things in step: the stored controller type, the
// button pressed and the x position of the frame around the choice. Opening reads the stored type
// and moves the frame to it. A button name is turned into a type by ControllerFor, stored, and
// turned into a position by HighlighterX. At normal speed the frame slides there in a quarter
// second, while in a paused game it is placed directly. The dialog is built by hand here, without
// the menu scene.
struct FrameCase {
    Type type;
    float x;
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << KestroControllerTypeNames()[size_t(c.type)];
}
// Only tilt and the steering wheel have places of their own, 186 to either side. The other types
// share x 12, the place of the touch buttons.
const FrameCase kFrames[] = {
    {Type::Tilt, 186},    {Type::SteeringWheel, -186}, {Type::TouchButtons, 12},
    {Type::Joystick, 12}, {Type::Keyboard, 12},        {Type::Gamepad, 12},
};

class SettingsDialogTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        GameObject* gateway = GameObject::Create("AdGateway");
        config = gateway->AddComponent<ConfigManager>();
        // Opening the dialog can ask for an interstitial, so the switch is off unless a test turns
        // it on.
        config->ShowAdOnPause = false;
    }
    void TearDown() override {
        ConfigManager::_instance = nullptr;
        MenusTest::TearDown();
    }
    // The dialog, inactive until opened, with its frame at x 12 over the touch buttons.
    SettingsDialog* Build() {
        GameObject* dialog = GameObject::Create("SettingsDialog");
        // The dialog is switched off before its component is added, so opening it comes only after
        // highLighter has been set. The frame starts at 12, so for the types placed there no
        // movement is to be seen.
        dialog->SetActive(false);
        GameObject* frame = GameObject::Create("HighLighter");
        frame->transform()->SetParent(dialog->transform());
        highLighter = frame->AddComponent<RectTransform>();
        highLighter->SetAnchoredPosition({12, 0});
        auto* settings = dialog->AddComponent<SettingsDialog>();
        settings->highLighter = highLighter;
        return settings;
    }
    float FrameX() const { return highLighter->transform()->localPosition().x; }

    ConfigManager* config = nullptr;
    RectTransform* highLighter = nullptr;
};

class SettingsFrames : public SettingsDialogTest,
                       public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SettingsFrames, OpeningFramesTheTypeInUse) {
    EXPECT_EQ(SettingsDialog::HighlighterX(GetParam().type), GetParam().x);
    // The type is stored before the dialog is activated, because the frame is placed according to
    // it on opening.
    KestroSettings::SetControllerType(GetParam().type);
    SettingsDialog* dialog = Build();
    dialog->gameObject()->SetActive(true);
    // 0.3 s is 18 frames, enough for the 15 frames of a quarter-second slide.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(FrameX(), GetParam().x);
    EXPECT_EQ(KestroSettings::controllerType(), GetParam().type) << "opening changes no type";
}
INSTANTIATE_TEST_SUITE_P(Types, SettingsFrames, ::testing::ValuesIn(kFrames), [](const auto& info) {
    return KestroControllerTypeNames()[size_t(info.param.type)];
});

struct ButtonCase {
    const char* name;
    // Empty when the name chooses no type.
    std::optional<Type> type;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}
// Names are compared exactly: "steering" in lower case is no button, and neither is "Joystick",
// although a type has that name.
const ButtonCase kButtons[] = {
    {"Steering", Type::SteeringWheel}, {"Buttons", Type::TouchButtons},
    {"Accelerometer", Type::Tilt},     {"Ok", std::nullopt},
    {"steering", std::nullopt},        {"Joystick", std::nullopt},
};

class SettingsButtons : public SettingsDialogTest,
                        public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SettingsButtons, AButtonChoosesItsTypeAndMovesTheFrameOverIt) {
    const ButtonCase& c = GetParam();
    EXPECT_EQ(SettingsDialog::ControllerFor(c.name), c.type);
    // No button in the table chooses the joystick, so finding it afterwards proves that a name
    // without a type left the setting alone.
    KestroSettings::SetControllerType(Type::Joystick);
    SettingsDialog* dialog = Build();
    dialog->gameObject()->SetActive(true);
    Seconds(0.3);
    dialog->Buttons(c.name);
    Seconds(0.3);
    // For "Steering" this is the wheel, with the frame moved from 12 to -186. For "Ok" it falls
    // back to the joystick, and the frame stays at 12.
    const Type expected = c.type.value_or(Type::Joystick);
    EXPECT_EQ(KestroSettings::controllerType(), expected);
    EXPECT_FLOAT_EQ(FrameX(), SettingsDialog::HighlighterX(expected));
    // Choosing a type keeps the dialog open for another choice; only "Ok" closes it.
    EXPECT_EQ(dialog->gameObject()->activeSelf(), std::string(c.name) != "Ok");
}
INSTANTIATE_TEST_SUITE_P(Buttons, SettingsButtons, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, AtPlaySpeedTheFrameSlidesOverAQuarterSecond) {
    SettingsDialog* dialog = Build();
    dialog->gameObject()->SetActive(true);
    Frames(1);
    dialog->Buttons("Accelerometer");
    // Eight frames are 0.13 s, so the frame must be somewhere between 12 and 186. Sixteen are 0.27
    // s, just past the end of the slide.
    Frames(8);
    EXPECT_GT(FrameX(), 12);
    EXPECT_LT(FrameX(), 186);
    Frames(8);
    EXPECT_FLOAT_EQ(FrameX(), 186);
}

TEST_F(SettingsDialogTest, OverAPausedGameTheFramePlacesAtOnce) {
    SettingsDialog* dialog = Build();
    // At this speed a quarter-second slide would last 2500 real seconds, so the player would not
    // see the frame move.
    Time::timeScale = 0.0001f;
    KestroSettings::SetControllerType(Type::SteeringWheel);
    dialog->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(highLighter->transform()->localPosition(), (Vector3{-186, 0, 0}));
    dialog->Buttons("Accelerometer");
    // Checked with no frame after the press, so the position is set within the call. The tween
    // count of 0 shows that no slide was started that could move the frame later.
    EXPECT_EQ(highLighter->transform()->localPosition(), (Vector3{186, 0, 0}));
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(SettingsDialogTest, EachOpeningAsksForAStaticInterstitialOnlyWhenTheSwitchIsSet) {
    std::vector<std::string> lines;
    // The capture holds a reference to the local list, so it is removed before the list goes out
    // of scope. The checks before that do not end the test when they fail, so the removal is
    // reached.
    const int cap = Debug::AddCapture([&](LogLevel, const std::string& l) { lines.push_back(l); });
    SettingsDialog* dialog = Build();
    dialog->gameObject()->SetActive(true);
    dialog->gameObject()->SetActive(false);
    const size_t asked = std::count(lines.begin(), lines.end(), "is static inter Ad Ready False");
    EXPECT_EQ(asked, 0u);
    config->ShowAdOnPause = true;
    dialog->gameObject()->SetActive(true);
    // The dialog has to be closed in between, since activating an active object is no new opening.
    // The two openings with the switch on give the two requests, and the earlier one with it off
    // adds none.
    dialog->gameObject()->SetActive(false);
    dialog->gameObject()->SetActive(true);
    Debug::RemoveCapture(cap);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "is static inter Ad Ready False"), 2);
}

}  // namespace
}  // namespace quill::test
