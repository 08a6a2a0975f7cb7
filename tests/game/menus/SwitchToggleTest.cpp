// The switch toggle: the handle's slide, its timing, and a change made while a slide runs.
#include <gtest/gtest.h>

#include "MenusTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/session/SwitchToggle.h"

namespace quill::test {
namespace {

// Drives a real toggle and switch on a small hand-built canvas and pins where the handle and the
// track colour stand before, during and after a slide. One test checks the slide curve alone,
// without a scene; the others call Build first, then press the toggle or let frames pass as
// needed. The handle travels 56, from -28 to its mirror 28.
constexpr float kOff = -28;  // the handle's x on the off side; on is the mirror, +28
const Color kTrack{0.3f, 0.3f, 0.3f, 1};
const Color kActive{0.1f, 0.7f, 0.3f, 1};
const Color kHandle{0.9f, 0.9f, 0.9f, 1};

class SwitchToggleTest : public MenusTest {
protected:
    // A canvas with a switch: track (image, toggle, switch) and its handle on the off side.
    void Build(bool on) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* track = GameObject::Create("Switch");
        // Kept inactive until the references are assigned, so the switch sets itself up at the
        // last SetActive with its handle and active colour in place.
        track->SetActive(false);
        track->transform()->SetParent(canvas->transform());
        track->AddComponent<RectTransform>()->SetSizeDelta({100, 44});
        track->AddComponent<Image>()->color = kTrack;
        toggle = track->AddComponent<Toggle>();
        // Set before the switch exists, so no change event reaches it: a switch that begins on has
        // to read the toggle's state at set-up.
        toggle->SetIsOn(on);
        GameObject* handleObj = GameObject::Create("Handle");
        handleObj->transform()->SetParent(track->transform());
        handle = handleObj->AddComponent<RectTransform>();
        handle->SetSizeDelta({40, 40});
        // The handle starts on the off side even when the toggle is on; the height of 3 is nonzero
        // so that a slide that loses y shows up.
        handle->SetAnchoredPosition({kOff, 3});
        handleObj->AddComponent<Image>()->color = kHandle;
        sw = track->AddComponent<SwitchToggle>();
        sw->uiHandleRectTransform = handle;
        sw->backgroundActiveColor = kActive;
        track->SetActive(true);
    }
    float HandleX() const { return handle->anchoredPosition().x; }
    Color TrackColor() const { return sw->backgroundImage->color; }

    Toggle* toggle = nullptr;
    RectTransform* handle = nullptr;
    SwitchToggle* sw = nullptr;
};

TEST(SwitchSlide, BezierRunsFromNothingToTheWholeDistanceThroughItsMiddle) {
    for (float d : {56.0f, -56.0f, 10.0f}) {
        EXPECT_FLOAT_EQ(SwitchToggle::SlideOffset(0, d), 0);
        EXPECT_FLOAT_EQ(SwitchToggle::SlideOffset(0.5f, d), d / 2);
        EXPECT_FLOAT_EQ(SwitchToggle::SlideOffset(1, d), d);
        float last = 0;
        for (int i = 1; i <= 10; ++i) {
            const float now = SwitchToggle::SlideOffset(i / 10.0f, d);
            // Multiplying by d makes one comparison serve both directions: for -56 the offset
            // falls from 0 to -56 while the product rises from 0 to 3136.
            EXPECT_GT(now * d, last * d) << "not monotonic at t " << i / 10.0f;
            last = now;
        }
    }
}

TEST_F(SwitchToggleTest, SetUpFindsTheImagesAndKeepsTheirColours) {
    Build(false);
    EXPECT_EQ(sw->toggle.get(), toggle);
    EXPECT_EQ(sw->backgroundImage.get(), toggle->gameObject()->GetComponent<Image>());
    EXPECT_EQ(sw->handleImage.get(), handle->gameObject()->GetComponent<Image>());
    EXPECT_EQ(sw->backgroundDefaultColor, kTrack);
    EXPECT_EQ(sw->handleDefaultColor, kHandle);
    EXPECT_EQ(sw->handlePosition, (Vector2{kOff, 3}));
    EXPECT_FALSE(sw->isRunning);
}

TEST_F(SwitchToggleTest, ASwitchOnAtSetUpSlidesAtOnce) {
    Build(true);
    EXPECT_TRUE(sw->isRunning);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(HandleX(), -kOff);
    EXPECT_EQ(TrackColor(), kActive);
}

TEST_F(SwitchToggleTest, SlidesToTheMirrorInAFifthOfASecondKeepingItsHeight) {
    Build(false);
    toggle->Press();
    EXPECT_TRUE(sw->isRunning);
    Frames(6);
    EXPECT_TRUE(sw->isRunning);
    EXPECT_GT(HandleX(), kOff);
    EXPECT_LT(HandleX(), -kOff);
    EXPECT_EQ(TrackColor(), kTrack) << "the track changes colour only at the end";
    Frames(8);
    EXPECT_FALSE(sw->isRunning);
    EXPECT_FLOAT_EQ(HandleX(), -kOff);
    EXPECT_FLOAT_EQ(handle->anchoredPosition().y, 3);
    EXPECT_EQ(TrackColor(), kActive);
    EXPECT_EQ(sw->handleImage->color, kHandle) << "the handle keeps its colour";

    toggle->Press();  // off again: back across, default track
    Seconds(0.3);
    EXPECT_FLOAT_EQ(HandleX(), kOff);
    EXPECT_EQ(TrackColor(), kTrack);
}

TEST_F(SwitchToggleTest, ASecondChangeWithinTheSlideIsNotAnimated) {
    Build(false);
    toggle->Press();
    Frames(3);
    toggle->Press();
    EXPECT_FALSE(toggle->isOn());
    // Long enough for two slides of 0.2 s, so a second one merely waiting its turn would have
    // brought the handle back.
    Seconds(0.5);
    EXPECT_FALSE(sw->isRunning);
    EXPECT_FLOAT_EQ(HandleX(), -kOff) << "only the first change slid";
    EXPECT_EQ(TrackColor(), kActive);

    // The next change after the slide animates again.
    toggle->Press();
    EXPECT_TRUE(sw->isRunning);
    Seconds(0.3);
    // The toggle is on after this third press, yet the handle goes from 28 to -28: a slide crosses
    // to the mirror of the handle's present place.
    EXPECT_FLOAT_EQ(HandleX(), kOff);
}

TEST_F(SwitchToggleTest, APanelClosedMidSlideLeavesTheSwitchAtItsEndAndWorking) {
    Build(false);
    toggle->Press();
    Frames(4);
    toggle->gameObject()->SetActive(false);
    // No frame runs between the deactivation and these checks, so SetActive itself has to finish
    // the slide.
    EXPECT_FALSE(sw->isRunning);
    EXPECT_FLOAT_EQ(HandleX(), -kOff);
    EXPECT_EQ(TrackColor(), kActive);

    toggle->gameObject()->SetActive(true);
    toggle->Press();
    // A running flag left set would have made the switch ignore this press.
    EXPECT_TRUE(sw->isRunning);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(HandleX(), kOff);
}

TEST_F(SwitchToggleTest, ADestroyedSwitchNoLongerListens) {
    Build(false);
    const size_t listening = toggle->onValueChanged.listenerCount();
    Destroy(sw);
    // Destruction has taken effect after one frame; comparing with the earlier count keeps other
    // listeners out of the result.
    Frames(1);
    EXPECT_EQ(toggle->onValueChanged.listenerCount(), listening - 1);
    toggle->Press();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(HandleX(), kOff);
}

}  // namespace
}  // namespace quill::test
