// The end of a run on the shipped game, as the publisher's tracking sees it: however the run
// ends, the kit posts "ga_session_end" once, after the last frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/runner/RunOptions.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioHooks.h"
#include "game/session/GameManager.h"
#include "services/Services.h"
#include "services/journal/Journal.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class SessionEnd : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ScenarioHooks::Get();
        GameManager::Instance() = GameManager();
        Services::Reset();
        char tmpl[] = "/tmp/quill-session-end-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        Application::ClearQuit();
        GameManager::Instance() = GameManager();
        ScenarioHooks::Get() = saved_;
        RunSettings::Clear();
        Services::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static size_t SessionEnds() {
        return Journal::Count({{"service", "tracking"}, {"evt", "ga_session_end"}});
    }

    ScenarioHooks saved_;
    fs::path dir_;
};

TEST_F(SessionEnd, TheLastFrameOfAHeadlessRunPostsItOnce) {
    RunOptions o;
    o.headless = true;
    o.quiet = true;
    o.frames = 240;  // Boot, the kit's start-up and the menu
    o.dataDir = (dir_ / "data").string();
    Runner runner(o);
    ASSERT_EQ(runner.Run(), kExitOk);
    EXPECT_EQ(SessionEnds(), 1u);
    EXPECT_TRUE(Journal::Find({{"service", "tracking"}, {"evt", "ga_user"}}))
        << "the kit had started";
}

TEST_F(SessionEnd, AGameThatQuitsFromTheExitDialogPostsItOnceWhenTheRunEnds) {
    // A scenario on the menu: "Yes" in the exit dialog, then a few frames more.
    const fs::path file = dir_ / "quit.json";
    std::ofstream(file) << R"({"name": "quit from the menu", "start": "garage_scene", "steps": [
        {"wait": 1},
        {"expect": {"journal": {"service": "tracking", "evt": "ga_user"}}},
        {"call": "ExitDialog.Buttons", "arg": "Yes"},
        {"frames": 3}]})";
    RunOptions o;
    o.headless = true;
    o.quiet = true;
    o.scenario = file.string();
    o.dataDir = (dir_ / "data").string();
    Runner runner(o);
    ASSERT_EQ(runner.Run(), kExitOk);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(SessionEnds(), 1u);
}

}  // namespace
}  // namespace quill
