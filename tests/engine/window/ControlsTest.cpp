/*
 * Checks the table of control bindings against the input names the engine knows and against the
 * README, then plays key and pad events through Input to see Pressed and Held answer for an
 * action. The input state is global, so the last test resets it before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/window/Controls.h"
#include "engine/window/Input.h"
#include "engine/window/InputEvents.h"

namespace quill::test {
namespace {

// Gives "a, b" for two names and an empty string for none, as the README's cells are written.
std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

TEST(Controls, EveryBindingNamesRealKeysAndPadInputs) {
    for (const Controls::Binding& b : Controls::table()) {
        SCOPED_TRACE(b.what);
        for (const std::string& k : b.keys) EXPECT_TRUE(Input::IsKeyName(k)) << k;
        // A pad name may be a button or an axis; a negative index from both means that neither
        // knows it.
        for (const std::string& p : b.pad)
            EXPECT_TRUE(InputEvents::PadButtonIndex(p) >= 0 || InputEvents::PadAxisIndex(p) >= 0)
                << p;
    }
}

TEST(Controls, TheReadmeListsTheSameKeysAndButtons) {
    std::ifstream in(std::string(QUILL_TEST_DIR) + "/../README.md");
    ASSERT_TRUE(in) << "no README.md beside tests/";
    std::stringstream text;
    text << in.rdbuf();
    for (const Controls::Binding& b : Controls::table()) {
        // The row must match to the character, spaces included, so a binding and its README row
        // have to change together.
        const std::string row =
            "| " + std::string(b.what) + " | " + Joined(b.keys) + " | " + Joined(b.pad) + " |";
        EXPECT_THAT(text.str(), ::testing::HasSubstr(row));
    }
}

TEST(Controls, PressedAndHeldFollowKeysAndPadButtons) {
    Input::Reset();
    Input::BeginFrame();
    InputEvents::PadButton(InputEvents::PadButtonIndex("start"), true);
    EXPECT_TRUE(Controls::Pressed(Controls::Action::Pause));
    EXPECT_TRUE(Controls::Held(Controls::Action::Pause));
    EXPECT_FALSE(Controls::Pressed(Controls::Action::Camera));
    // A new frame with no event: the press is over, but the button was not released, so it is
    // still held.
    Input::BeginFrame();
    EXPECT_FALSE(Controls::Pressed(Controls::Action::Pause)) << "a press is one frame";
    EXPECT_TRUE(Controls::Held(Controls::Action::Pause));
    InputEvents::Key("space", true);
    EXPECT_TRUE(Controls::Held(Controls::Action::Handbrake));
    // Start and space are still down here and would carry over into later tests.
    Input::Reset();
}

}  // namespace
}  // namespace quill::test
