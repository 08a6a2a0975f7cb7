// The settings panel's sound choice, made in one run of the shipped game, holds in the next run
// on the same data folder.
#include <gtest/gtest.h>

#include "../ShippedGameRun.h"
#include "engine/audio/AudioListener.h"

namespace quill {
namespace {

class SoundAcrossRuns : public test::ShippedGameRun {
protected:
    void TearDown() override {
        AudioListener::pause = false;
        ShippedGameRun::TearDown();
    }
    // One run of the game (a fresh process as far as the game can tell) playing `steps`.
    int Run(const std::string& name, const std::string& steps) {
        AudioListener::pause = false;
        return Play(name, steps);
    }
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
