// The end of a run on the shipped game, as the publisher's tracking sees it: however the run
// ends, the kit posts "ga_session_end" once, after the last frame.
#include <gtest/gtest.h>

#include "../ShippedGameRun.h"
#include "engine/core/Application.h"
#include "services/journal/Journal.h"

namespace quill {
namespace {

class SessionEnd : public test::ShippedGameRun {
protected:
    void TearDown() override {
        Application::ClearQuit();
        ShippedGameRun::TearDown();
    }
    static size_t SessionEnds() {
        return Journal::Count({{"service", "tracking"}, {"evt", "ga_session_end"}});
    }
};

TEST_F(SessionEnd, TheLastFrameOfAHeadlessRunPostsItOnce) {
    ASSERT_EQ(Frames(240), kExitOk);  // Boot, the kit's start-up and the menu
    EXPECT_EQ(SessionEnds(), 1u);
    EXPECT_TRUE(Journal::Find({{"service", "tracking"}, {"evt", "ga_user"}}))
        << "the kit had started";
}

TEST_F(SessionEnd, AGameThatQuitsFromTheExitDialogPostsItOnceWhenTheRunEnds) {
    // A scenario on the menu: "Yes" in the exit dialog, then a few frames more.
    ASSERT_EQ(Play("quit", R"(
        {"wait": 1},
        {"expect": {"journal": {"service": "tracking", "evt": "ga_user"}}},
        {"call": "ExitDialog.Buttons", "arg": "Yes"},
        {"frames": 3})"),
              kExitOk);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(SessionEnds(), 1u);
}

}  // namespace
}  // namespace quill
