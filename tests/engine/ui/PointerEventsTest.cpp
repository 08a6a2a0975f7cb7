/*
 * Feeds made-up pointer input to EventSystem and checks which UiProbe hears of it, in what order
 * and with what data. The fixture puts a probe on a pad and a bare knob on top of it, so an event
 * that hits the knob has to climb to the pad. Probes write to one shared log that the tests
 * compare in full, so it must be empty when a test starts. A gesture is PointerDown, then moves,
 * then PointerUp, tied together by the pointer id.
 */
#include "UiProbe.h"
#include "UiTestScene.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace quill::test {
namespace {

class PointerEvents : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        canvas = MakeCanvas("Canvas");
        // The handler sits on the pad; the pointer lands on the knob, a child with no handler.
        pad = MakeImage("Pad", canvas, {0, 0}, {200, 200});
        pad->AddComponent<UiProbe>();
        // On the 1280x720 screen the pad covers (540,260)-(740,460) and the knob
        // (615,335)-(665,385), so x 670 is off the knob but still on the pad.
        knob = MakeImage("Knob", pad, {0, 0}, {50, 50});
    }
    GameObject* canvas = nullptr;
    GameObject* pad = nullptr;
    GameObject* knob = nullptr;
};

TEST_F(PointerEvents, DownDragUpClickReachTheHandlerAboveTheHitWithPositionsAndDeltas) {
    EventSystem::PointerDown({640, 360}, 3);
    EventSystem::PointerMove({650, 365}, 3);
    EventSystem::PointerMove({670, 350}, 3);
    EventSystem::PointerMove({670, 350}, 3);  // no movement: no drag
    EventSystem::PointerUp({675, 350}, 3);

    struct Want {
        const char* what;
        Vector2 position, delta;
        GameObject* over;  // the knob covers x 615..665
    };
    // Deltas run from the pointer's previous position, not from the press: (670,350) - (650,365) =
    // (20,-15). The repeated move adds no row, and Click follows Up because the release is still
    // over the pad.
    const Want want[] = {{"Down", {640, 360}, {0, 0}, knob},
                         {"Drag", {650, 365}, {10, 5}, knob},
                         {"Drag", {670, 350}, {20, -15}, pad},
                         {"Up", {675, 350}, {5, 0}, pad},
                         {"Click", {675, 350}, {5, 0}, pad}};
    auto& got = UiProbe::pointerLog();
    // Must stop on a wrong count, since the loop indexes want by the size of got.
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].what, want[i].what);
        EXPECT_EQ(got[i].object, "Pad");
        EXPECT_EQ(got[i].data.position, want[i].position);
        EXPECT_EQ(got[i].data.delta, want[i].delta);
        EXPECT_EQ(got[i].data.pressPosition, (Vector2{640, 360}));
        EXPECT_EQ(got[i].data.pointerId, 3);
        EXPECT_EQ(got[i].data.pressEventCamera, nullptr);
        EXPECT_EQ(got[i].data.pointerEnter, want[i].over);
        if (i > 0) {
            EXPECT_EQ(got[i].data.pointerPress, pad);
        }
    }
    EXPECT_TRUE(got[1].data.dragging);
    EXPECT_FALSE(EventSystem::IsPointerPressed(3));
}

TEST_F(PointerEvents, ReleaseOutsideStillGoesToThePressedObjectButDoesNotClick) {
    EventSystem::PointerDown({640, 360});
    // (100,100) lies outside the pad, so pointerEnter is null at the release. The press still gets
    // its Up, but no Click follows.
    EventSystem::PointerUp({100, 100});
    auto& got = UiProbe::pointerLog();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].what, "Down");
    EXPECT_EQ(got[1].what, "Up");
    EXPECT_EQ(got[1].data.pointerEnter, nullptr);
}

TEST_F(PointerEvents, PointersAreIndependentAndMissesReachNobody) {
    // Covers x 990..1090, so pointer 1 is on it both at 1040 and at 1050.
    GameObject* other = MakeImage("Other", canvas, {400, 0}, {100, 100});
    other->AddComponent<UiProbe>();
    EventSystem::PointerDown({640, 360}, 0);
    EventSystem::PointerDown({1040, 360}, 1);
    EventSystem::PointerMove({1050, 360}, 1);
    EventSystem::PointerDown({50, 50}, 2);  // empty screen
    // Pointer 0 still gets its click although two other pointers went down after it, because press
    // state is kept per id.
    EventSystem::PointerUp({640, 360}, 0);
    std::vector<std::string> got;
    for (auto& c : UiProbe::pointerLog()) got.push_back(c.object + "." + c.what);
    EXPECT_EQ(got, (std::vector<std::string>{"Pad.Down", "Other.Down", "Other.Drag", "Pad.Up",
                                             "Pad.Click"}));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));
}

TEST_F(PointerEvents, DisabledHandlerIsSkippedForTheNextOneUp) {
    canvas->AddComponent<UiProbe>();
    pad->GetComponent<UiProbe>()->SetEnabled(false);
    EventSystem::PointerDown({640, 360});
    ASSERT_EQ(UiProbe::pointerLog().size(), 1u);
    EXPECT_EQ(UiProbe::pointerLog()[0].object, "Canvas");
}

TEST_F(PointerEvents, DragTakenByAParentCancelsTheButtonPress) {
    GameObject* go = MakeImage("Button", knob, {0, 0}, {40, 40});
    auto* button = go->AddComponent<Button>();
    auto* target = canvas->AddComponent<UiProbe>();
    button->onClick.calls.push_back(CallTo(target, "Ping"));
    EventSystem::PointerDown({640, 360});
    EXPECT_TRUE(button->IsPressed());
    // One pixel is enough for a drag. The button took the press, but the drag goes to the pad's
    // probe above it and ends that press, so the release brings no click, and the pad sees neither
    // Down nor Up.
    EventSystem::PointerMove({641, 360});
    EXPECT_FALSE(button->IsPressed());
    EventSystem::PointerUp({641, 360});
    EXPECT_TRUE(UiProbe::log().empty());
    std::vector<std::string> got;
    for (auto& c : UiProbe::pointerLog()) got.push_back(c.object + "." + c.what);
    EXPECT_EQ(got, (std::vector<std::string>{"Pad.Drag"}));
}

TEST_F(PointerEvents, AThrowingHandlerIsLoggedAndTheRestGoOn) {
    struct Thrower : Behaviour, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    // Not registered: added in code only, beside the probe on the pad.
    pad->AddComponent<Thrower>();
    std::vector<std::string> errors;
    int capture = Debug::AddCapture([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    EventSystem::PointerDown({640, 360});
    EventSystem::PointerUp({640, 360});
    // The capture holds a reference to errors, so it is removed before the first ASSERT, which
    // could return early and leave it registered.
    Debug::RemoveCapture(capture);
    // One throwing call gives one error line, naming the exception text and the object. The probe
    // on the same pad still gets its Down.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'Pad'"), std::string::npos) << errors[0];
    std::vector<std::string> got;
    for (auto& c : UiProbe::pointerLog()) got.push_back(c.what);
    EXPECT_EQ(got, (std::vector<std::string>{"Down", "Up", "Click"}));
}

}  // namespace
}  // namespace quill::test
