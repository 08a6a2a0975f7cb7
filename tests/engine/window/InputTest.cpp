/*
 * Checks the static Input state: keys, mouse buttons and stick values are set by hand, and axes,
 * virtual buttons and one-frame presses are read back. The tests move time with Input::Advance and
 * start frames with Input::BeginFrame, so they need no real clock. Because the state is shared by
 * the whole process, the fixture resets it on both sides of each test. A table of held keys drives
 * the raw and smoothed axis checks, while the other tests step through short sequences of events.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/window/Input.h"

namespace quill::test {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Only presses keys, on top of those already held; letting go is left to the reset in
    // TearDown.
    static void Hold(const std::vector<std::string>& keys) {
        for (const auto& k : keys) Input::SetKey(k, true);
    }
};

struct AxisCase {
    const char* name;
    std::vector<std::string> held;
    float horizontal, vertical;
};
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

// Opposite directions add up to 0, but two keys for the same direction count once: left with a
// gives -1, not -2.
const AxisCase kAxisCases[] = {
    {"Nothing", {}, 0, 0},
    {"RightArrow", {"right"}, 1, 0},
    {"A", {"a"}, -1, 0},
    {"UpArrowAndD", {"up", "d"}, 1, 1},
    {"S", {"s"}, 0, -1},
    {"BothWaysCancel", {"left", "right"}, 0, 0},
    {"ArrowAndLetterSameWay", {"left", "a"}, -1, 0},
    {"WAndDownCancel", {"w", "down"}, 0, 0},
    {"OtherKeysDoNothing", {"space", "c", "left shift"}, 0, 0},
};

// Takes the row through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside InputTest.
class InputAxes : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(InputAxes, RawAxesFollowTheHeldKeys) {
    Hold(GetParam().held);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), GetParam().vertical);
}

TEST_P(InputAxes, SmoothedAxesReachTheKeysAfterAThirdOfASecond) {
    Hold(GetParam().held);
    // Smoothed axes move 3 units a second, so 0.1 s covers 0.3 of the way. The next 0.3 s would
    // overshoot to 1.2 and has to stop at exactly 1, hence the exact comparison.
    Input::Advance(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), GetParam().horizontal * 0.3f, 1e-5);
    Input::Advance(0.3f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(Input::GetAxis("Vertical"), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(Keys, InputAxes, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ReleasedAxisFallsBackAtTheSameRateAndReversalSnapsThroughRest) {
    Input::SetKey("right", true);
    Input::Advance(1);
    Input::SetKey("right", false);
    // Falling from 1 at 3 a second for 0.2 s takes off 0.6 and leaves 0.4.
    Input::Advance(0.2f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.4f, 1e-5);
    Input::SetKey("left", true);
    // The opposite key drops the remaining 0.4 to 0 at once, and then 0.1 s leads to -0.3. Without
    // that snap the axis would still be at 0.1.
    Input::Advance(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5);
}

TEST_F(InputTest, StickWinsWhenPushedFurtherThanTheKeys) {
    // There is no Advance before the reads: stick values show at once, without the smoothing that
    // keys get.
    Input::SetStick("Horizontal", -0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    Input::SetKey("d", true);
    Input::Advance(1);
    // The stick is still at -0.5, but the key has reached 1 and the larger magnitude wins.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    Input::SetStick("Vertical", 3);  // clamped
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    // Triggers have no keys: only the pad moves them.
    Input::SetKey("w", true);
    Input::Advance(1);
    EXPECT_EQ(Input::GetAxis("Right Trigger"), 0);
    Input::SetStick("Right Trigger", 0.25f);
    EXPECT_EQ(Input::GetAxis("Right Trigger"), 0.25f);
}

TEST_F(InputTest, DownAndUpLastOneFrameAndRepeatsAreNotPresses) {
    Input::BeginFrame();
    Input::SetKey("space", true);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // A new frame ends the press edge but not the hold. The repeated SetKey finds the key already
    // down, so it must not raise a second press.
    Input::BeginFrame();
    Input::SetKey("space", true);  // key repeat
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    Input::BeginFrame();
    Input::SetKey("space", false);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetKey("space"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp("space"));
}

TEST_F(InputTest, VirtualButtonsAndMouse) {
    struct Case {
        const char* button;
        const char* key;
        int mouse;
    };
    // A mouse value of -1 means that the button has no mouse binding to test.
    for (Case c : {Case{"Jump", "space", -1}, Case{"Submit", "return", -1},
                   Case{"Cancel", "escape", -1}, Case{"Fire1", "left ctrl", 0}}) {
        SCOPED_TRACE(c.button);
        Input::Reset();
        EXPECT_FALSE(Input::GetButton(c.button));
        Input::SetKey(c.key, true);
        EXPECT_TRUE(Input::GetButton(c.button));
        // Lets go of the key, so that below the mouse alone has to raise the virtual button.
        Input::Reset();
        if (c.mouse >= 0) {
            Input::SetMouseButton(c.mouse, true);
            EXPECT_TRUE(Input::GetButton(c.button));
            EXPECT_TRUE(Input::GetMouseButtonDown(c.mouse));
        }
    }
    Input::SetMousePosition({12, 34});
    EXPECT_EQ(Input::mousePosition(), (Vector2{12, 34}));
}

TEST_F(InputTest, LosingTheFocusReleasesEverything) {
    Input::SetKey("w", true);
    Input::SetMouseButton(1, true);
    Input::SetStick("Horizontal", 1);
    // Ends the frame of the presses. ReleaseAll then has to report real releases in the new frame,
    // not just wipe the state, or code waiting for GetKeyUp would miss them.
    Input::BeginFrame();
    Input::ReleaseAll();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_TRUE(Input::GetKeyUp("w"));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

// Names are case-sensitive: "Space" throws although "space" is a key. Setters reject unknown names
// just as getters do.
TEST_F(InputTest, UnknownNamesAreErrors) {
    EXPECT_THROW(Input::GetKey("Space"), std::invalid_argument);
    EXPECT_THROW(Input::SetKey("hyper", true), std::invalid_argument);
    EXPECT_THROW(Input::GetAxis("Throttle"), std::invalid_argument);
    EXPECT_THROW(Input::GetButton("Fire9"), std::invalid_argument);
    EXPECT_THROW(Input::GetMouseButton(3), std::invalid_argument);
}

}  // namespace
}  // namespace quill::test
