// The settings panel's sound choice, made in one run of the shipped game, holds in the next run
// on the same data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/runner/RunOptions.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioHooks.h"
#include "game/session/GameManager.h"
#include "services/Services.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class SoundAcrossRuns : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ScenarioHooks::Get();
        char tmpl[] = "/tmp/quill-sound-runs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        AudioListener::pause = false;
        GameManager::Instance() = GameManager();
        ScenarioHooks::Get() = saved_;
        RunSettings::Clear();
        Services::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // One run of the game (a fresh process as far as the game can tell) playing `steps`.
    int Run(const std::string& name, const std::string& steps) {
        AudioListener::pause = false;
        GameManager::Instance() = GameManager();
        ScenarioHooks::Get() = saved_;
        RunSettings::Clear();
        Services::Reset();
        const fs::path file = dir_ / (name + ".json");
        std::ofstream(file) << R"({"name": ")" << name
                            << R"(", "start": "garage_scene", "steps": [)" << steps << "]}";
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.scenario = file.string();
        o.dataDir = (dir_ / "data").string();
        Runner runner(o);
        return runner.Run();
    }

    ScenarioHooks saved_;
    fs::path dir_;
};

TEST_F(SoundAcrossRuns, SoundSwitchedOffStaysOffInTheNextRunAndOnAgainAfterThat) {
    const std::string panel = R"({"set": {"obj:SocialSettings/Controls.activeSelf": true}},)";
    const std::string label = "obj:SocialSettings/Controls/Sound/Label:Text.text";
    ASSERT_EQ(Run("first", panel + R"(
        {"expect": {"AudioListener.pause": false, ")" +
                               label + R"(": "Sound: On"}},
        {"click": "SocialSettings/Controls/Sound"},
        {"expect": {"AudioListener.pause": true, "pref.SoundOff": 1, ")" +
                               label + R"(": "Sound: Off"}})"),
              kExitOk);
    ASSERT_EQ(Run("second", R"({"expect": {"AudioListener.pause": true}},)" + panel + R"(
        {"expect": {")" + label +
                                R"(": "Sound: Off"}},
        {"click": "SocialSettings/Controls/Sound"},
        {"expect": {"AudioListener.pause": false, ")" +
                                label + R"(": "Sound: On"}})"),
              kExitOk);
    ASSERT_EQ(Run("third", R"({"expect": {"AudioListener.pause": false, "pref.SoundOff": 0}})"),
              kExitOk);
}

}  // namespace
}  // namespace quill
