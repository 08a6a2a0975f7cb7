/*
 * Checks the UI controls by building small canvases and operating them directly, through
 * reflection or with simulated pointer and keyboard events. The controls' events are bound to a
 * UiProbe, whose log records calls as text, such as "Record:Next", and the tests compare the log,
 * including the order of calls. That log and the selected object in EventSystem are static state
 * shared by the controls. Pointer positions are in canvas units with the centre at {640, 360}, so
 * an element offset by 400 is hit at {1040, 360}.
 */
#include <functional>
#include <ostream>

#include "UiProbe.h"
#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace quill::test {
namespace {

using Log = std::vector<std::string>;

// A button in a panel in a canvas, wired to UiProbe.Record("Next") on the canvas.
struct ButtonScene {
    GameObject* panel;
    GameObject* go;
    Button* button;
};

struct ClickCase {
    const char* name;
    // Applied when the button is complete and its call is bound, so a case has to describe just
    // its one difference from a working button.
    std::function<void(ButtonScene&)> change;
    bool clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

const ClickCase kClicks[] = {
    {"Plain", [](ButtonScene&) {}, true},
    {"NotInteractable", [](ButtonScene& s) { s.button->SetInteractable(false); }, false},
    {"Inactive", [](ButtonScene& s) { s.go->SetActive(false); }, false},
    {"ParentInactive", [](ButtonScene& s) { s.panel->SetActive(false); }, false},
    {"ComponentDisabled", [](ButtonScene& s) { s.button->SetEnabled(false); }, false},
    {"GroupNotInteractable",
     [](ButtonScene& s) { s.panel->AddComponent<CanvasGroup>()->interactable = false; }, false},
    {"InnerGroupIgnoresTheBlockingParent",
     [](ButtonScene& s) {
         s.panel->AddComponent<CanvasGroup>()->interactable = false;
         s.go->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
     },
     true},
};

class ButtonClicks : public UiTestScene, public ::testing::WithParamInterface<ClickCase> {
protected:
    ButtonScene Build() {
        GameObject* canvas = MakeCanvas("Canvas");
        target = canvas->AddComponent<UiProbe>();
        ButtonScene s;
        s.panel = MakeImage("Panel", canvas, {0, 0}, {400, 400});
        s.go = MakeImage("Next", s.panel, {0, 0}, {100, 40});
        s.button = s.go->AddComponent<Button>();
        s.button->onClick.calls.push_back(CallTo(target, "Record", Value::String("Next")));
        // Reads the current case, so Build works only in TEST_P tests. GoogleTest has no parameter
        // to give to the TEST_F tests on this fixture, which is why they build their own scene.
        GetParam().change(s);
        return s;
    }
    UiProbe* target = nullptr;
};

TEST_P(ButtonClicks, PressRunsTheBoundCallOnlyWhenUsable) {
    ButtonScene s = Build();
    s.button->Press();
    EXPECT_EQ(UiProbe::log(), GetParam().clicks ? Log{"Record:Next"} : Log{});
    // A press also selects the button, and an unusable button must leave the selection alone, so
    // both effects depend on the same flag.
    EXPECT_EQ(EventSystem::currentSelectedGameObject() == s.go, GetParam().clicks);
}

TEST_P(ButtonClicks, PointerTapRunsTheBoundCallOnlyWhenUsable) {
    Build();
    // The button is 100 by 40 around the centre and spans x 590 to 690 and y 340 to 380. Press and
    // release are a few units apart but both inside it, so a slight movement must still count as a
    // tap.
    EventSystem::PointerDown({645, 365});
    EventSystem::PointerUp({650, 360});
    EXPECT_EQ(UiProbe::log(), GetParam().clicks ? Log{"Record:Next"} : Log{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClicks, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonClicks, ReflectedPressAndInteractableReachTheButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* target = canvas->AddComponent<UiProbe>();
    auto* button = MakeImage("B", canvas, {0, 0}, {10, 10})->AddComponent<Button>();
    button->onClick.calls.push_back(CallTo(target, "Ping"));
    const FieldInfo* interactable = button->type()->FindField("interactable");
    ASSERT_NE(interactable, nullptr);
    button->CallMethod("Press");
    // Turns the button off through the reflected field. The second Press must then add nothing,
    // which leaves a single "Ping" in the log.
    interactable->set(button, Value::Bool(false));
    EXPECT_FALSE(interactable->get(button).b);
    button->CallMethod("Press");
    EXPECT_EQ(UiProbe::log(), Log{"Ping"});
}

TEST_F(ButtonClicks, TappingElsewhereTakesTheFocusAway) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeImage("B", canvas, {0, 0}, {100, 100});
    go->AddComponent<Button>();
    // A plain image without a button, spanning x 990 to 1090. Pressing on it clears the selection
    // at pointer down, before any release.
    MakeImage("Backdrop", canvas, {400, 0}, {100, 100});
    EventSystem::PointerDown({640, 360});
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), go);
    EventSystem::PointerUp({640, 360});
    EventSystem::PointerDown({1040, 360});
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

class Toggles : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        target = canvas->AddComponent<UiProbe>();
        toggle = MakeImage("Switch", canvas, {0, 0}, {60, 30})->AddComponent<Toggle>();
        // Gives the tests a known start without leaving an entry in the log.
        toggle->SetIsOnWithoutNotify(false);
    }
    UiProbe* target = nullptr;
    Toggle* toggle = nullptr;
};

TEST_F(Toggles, ValueChangesPassTheNewValueToCallsThatStoreNoArgument) {
    // The first call stores no argument and so receives the new value; the second keeps its stored
    // "fixed". The toggle changes three times below, by SetIsOn, Press and a tap, which makes six
    // log lines with the two calls in binding order.
    toggle->onValueChanged.calls.push_back(CallTo(target, "Flag"));
    toggle->onValueChanged.calls.push_back(CallTo(target, "Record", Value::String("fixed")));
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // unchanged: no call
    toggle->Press();
    EventSystem::PointerDown({640, 360});
    EventSystem::PointerUp({640, 360});
    EXPECT_EQ(UiProbe::log(), (Log{"Flag:true", "Record:fixed", "Flag:false", "Record:fixed",
                                   "Flag:true", "Record:fixed"}));
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(Toggles, SilentAndUnusableChangesCallNobody) {
    toggle->onValueChanged.calls.push_back(CallTo(target, "Flag"));
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetInteractable(false);
    toggle->Press();
    EXPECT_TRUE(toggle->isOn());
    // A toggle not yet awake (its object was made inactive) stores values silently.
    GameObject* off = GameObject::Create("Off");
    // The object must be inactive before the component is added; otherwise the toggle would wake
    // at once and the silent path would not be tested.
    off->SetActive(false);
    auto* sleeping = off->AddComponent<Toggle>();
    sleeping->onValueChanged.calls.push_back(CallTo(target, "Flag"));
    sleeping->SetIsOn(false);
    EXPECT_FALSE(sleeping->isOn());
    EXPECT_TRUE(UiProbe::log().empty());
}

TEST_F(Toggles, CodeListenersReadTheNewValue) {
    std::vector<bool> seen;
    // The listener gets no argument and asks the toggle itself, so the new value has to be stored
    // before the listeners run.
    toggle->onValueChanged.AddListener([&] { seen.push_back(toggle->isOn()); });
    toggle->Press();
    toggle->Press();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

class InputFields : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        target = canvas->AddComponent<UiProbe>();
        GameObject* go = MakeImage("Name", canvas, {0, 0}, {300, 40});
        label = MakeRect("Label", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->AddComponent<Text>();
        hint = MakeImage("Hint", go, {0, 0}, {300, 40})->GetComponent<Image>();
        field = go->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        // The limit counts characters, not bytes, and is low enough for short strings to reach it.
        field->characterLimit = 4;
        field->onValueChanged.calls.push_back(CallTo(target, "Record"));
        // The stored -1 takes the place of the text, so the end of an edit shows up in the log as
        // one fixed line that cannot be confused with a value change.
        field->onEndEdit.calls.push_back(CallTo(target, "Amount", Value::Float(-1)));
        MakeImage("Elsewhere", canvas, {400, 0}, {100, 100});
    }
    UiProbe* target = nullptr;
    Text* label = nullptr;
    Image* hint = nullptr;
    InputField* field = nullptr;
};

TEST_F(InputFields, TypingWhileFocusedUpToTheLimitThenEndingTheEdit) {
    EventSystem::SendText("ignored");  // not focused yet
    EventSystem::PointerDown({640, 360});
    EventSystem::PointerUp({640, 360});
    EXPECT_TRUE(field->isFocused());
    EventSystem::SendText("h\xC3\xA9");  // two characters, three bytes
    // The field already holds two characters. The line break is dropped, the two l fill the limit
    // of 4, and "o!" is cut off. The whole string causes one change call, with "h\xC3\xA9ll".
    EventSystem::SendText("l\nlo!");
    EventSystem::SendDeleteBackward();
    EXPECT_EQ(field->text(), "h\xC3\xA9l");
    EXPECT_EQ(label->text, field->text());
    EXPECT_FALSE(hint->enabled());
    EventSystem::PointerDown({1040, 360});  // focus moves away: the edit ends
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(UiProbe::log(), (Log{"Record:h\xC3\xA9", "Record:h\xC3\xA9ll", "Record:h\xC3\xA9l",
                                   "Amount:-1.000000"}));
}

TEST_F(InputFields, SubmitEndsTheEditAndSetTextIsCutToTheLimit) {
    field->Press();
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), field->gameObject());
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abcd");
    EventSystem::SendSubmit();
    EXPECT_FALSE(field->isFocused());
    // Setting text from code works without focus. It still reports the change, here as "Record:"
    // with nothing after it, and emptying the field brings the placeholder back.
    field->SetText("");
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(UiProbe::log(), (Log{"Record:abcd", "Amount:-1.000000", "Record:"}));
}

TEST_F(UiTestScene, SliderFollowsThePointerAndMovesItsFill) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* target = canvas->AddComponent<UiProbe>();
    GameObject* go = MakeImage("Volume", canvas, {0, 0}, {200, 20});
    GameObject* area = MakeRect("Area", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* fill = MakeRect("Fill", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = go->AddComponent<Slider>();
    // The fill and its area stretch over the whole slider, so the slider can show its value by
    // moving the fill's anchors.
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->onValueChanged.calls.push_back(CallTo(target, "Amount"));
    // The slider spans x 540..740.
    EventSystem::PointerDown({590, 360});
    // With 200 units for the values 0 to 10, x = 590 is 50 / 200 * 10 = 2.5 and rounds to 3, and x
    // = 690 is 7.5 and rounds to 8. At x = 900 the pointer has left the slider, but the drag goes
    // on and the value stops at 10. The release adds no call.
    EventSystem::PointerMove({690, 365});
    EventSystem::PointerMove({900, 365});
    EventSystem::PointerUp({900, 365});
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(UiProbe::log(), (Log{"Amount:3.000000", "Amount:8.000000", "Amount:10.000000"}));
    // A silent change must still move the fill: 5 of 10 puts its right anchor at 0.5, so it covers
    // 100 of the 200 units, starting at x = 540.
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax(), (Vector2{0.5f, 1}));
    Rect r = fill->GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_NEAR(r.x, 540, 1e-3);
    EXPECT_NEAR(r.width, 100, 1e-3);
}

}  // namespace
}  // namespace quill::test
