// A few pictures of the gallery (scripts/screenshots, which starts its own virtual X server),
// looked at as a person would: the world is drawn with textures and shade, the HUD's pieces sit
// where they belong, a dialog is readable over the world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestPicture.h"
#include "XvfbRun.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

using Shot = TestPicture;

class GalleryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        out_ = fs::temp_directory_path() / ("quill-gallery-" + std::to_string(getpid()));
        const fs::path root = fs::path(QUILL_TEST_DIR).parent_path();
        // As for every windowed run of a sanitizer build: what SDL and Mesa hold at exit is
        // not ours to free (see XvfbRun).
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string cmd =
            "ASAN_OPTIONS='" + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0' OUT='" +
            out_.string() + "' GAME='" + (XvfbRun::BinDir() / "truckgame").string() + "' '" +
            (root / "scripts" / "screenshots").string() + "' menu truck-start dialog-pause > '" +
            out_.string() + ".log' 2>&1";
        fs::create_directories(out_);
        status_ = std::system(cmd.c_str());
    }
    static void TearDownTestSuite() {
        // Kept when something failed, for a look.
        if (status_ != 0 || ::testing::UnitTest::GetInstance()->failed_test_count() > 0) return;
        std::error_code ec;
        fs::remove_all(out_, ec);
        fs::remove(out_.string() + ".log", ec);
    }
    void SetUp() override {
        if (out_.empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_EQ(status_, 0) << "scripts/screenshots failed; its log: " << out_ << ".log";
    }
    static Shot Load(const std::string& name) {
        std::string error;
        Shot s = TestPicture::Load((out_ / (name + ".png")).string(), &error);
        if (s.empty()) ADD_FAILURE() << error;
        return s;
    }
    static inline fs::path out_;
    static inline int status_ = -1;
};

TEST_F(GalleryTest, AMissionShowsATexturedShadedWorldUnderItsHud) {
    const Shot s = Load("truck-start");
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 720);
    // The world: many colours from textures, light and shadow in the lower half (flat-coloured
    // boxes under fog give a few hundred).
    EXPECT_GT(s.Colours(0, 380, 1280, 720), 1000u) << "textured and shaded ground";
    EXPECT_GT(s.Colours(300, 150, 980, 330), 500u) << "buildings and furniture on the horizon";
    // The HUD: the countdown's text in its panel at the top centre under the banner, the pause
    // button's picture on its box right of the health bar (two colours at least: not a flat
    // box), the minimap below them.
    EXPECT_GT(s.Colours(560, 65, 720, 115), 20u) << "countdown digits";
    EXPECT_GT(s.Colours(320, 15, 400, 95), 1u) << "pause button";
    EXPECT_GT(s.Colours(20, 120, 240, 340), 50u) << "minimap";
}

TEST_F(GalleryTest, ADialogIsReadableOverTheWorldAndTheMenuIsNotBlank) {
    const Shot pause = Load("dialog-pause");
    const Shot menu = Load("menu");
    ASSERT_FALSE(pause.rgb.empty());
    ASSERT_FALSE(menu.rgb.empty());
    // Text on the dialog's panel in the middle of the screen.
    EXPECT_GT(pause.Colours(440, 160, 840, 560), 40u);
    EXPECT_GT(menu.Colours(0, 0, 1280, 720), 60u) << "not one flat colour";
    EXPECT_GT(menu.Brightness(0, 0, 1280, 720), 10) << "not black";
}

}  // namespace
}  // namespace quill::test
