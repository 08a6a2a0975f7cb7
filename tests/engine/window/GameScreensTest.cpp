// The game's own screens played windowed under a virtual X server: the menu, a mission in
// progress and a mission with a dialog up, each driven by a scenario and photographed at its
// end. The pictures stay in the build folder (screens/) for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "TestPicture.h"
#include "XvfbRun.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

struct ScreenCase {
    const char* name;
    const char* scenario;  // the scenario's JSON
    // An object of the screen whose rectangle must show something (a text is drawn in more
    // than a few colours); its position and size are printed by the scenario.
    const char* drawnObject;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// The scenes are being filled in: the checks are what every version of them must show.
const ScreenCase kScreens[] = {
    {"Menu",
     R"({"name": "the menu after start-up",
         "steps": [{"until": {"scene": "garage_scene"}, "timeout": 20}, {"frames": 30}]})",
     ""},
    {"MissionInProgress",
     R"({"name": "a mission in progress",
         "session": {"missionNumber": 1, "gameMode": "Truck"},
         "start": "GamePlay",
         "steps": [{"wait": 2},
                   {"print": "obj:HUD/Timer.position"},
                   {"print": "obj:HUD/Timer:RectTransform.sizeDelta"}]})",
     "HUD/Timer"},
    {"MissionWithDialog",
     R"({"name": "a mission with the time-over dialog up",
         "session": {"missionNumber": 1, "gameMode": "Truck"},
         "start": "GamePlay",
         "steps": [{"wait": 1},
                   {"set": {"obj:Dialogs/TimeOverDialog.activeSelf": true}},
                   {"frames": 10},
                   {"print": "obj:HUD/Timer.position"},
                   {"print": "obj:HUD/Timer:RectTransform.sizeDelta"}]})",
     "HUD/Timer"},
};

// "[640.0,680.0,0.0]" after "obj:<path>.<field> = " in the run's output.
bool PrintedVector(const std::string& log, const std::string& address, float& x, float& y) {
    const std::regex re(std::regex_replace(address, std::regex(R"([.\[\]])"), R"(\$&)") +
                        R"( = \[(-?[0-9.]+),(-?[0-9.]+))");
    std::smatch m;
    if (!std::regex_search(log, m, re)) return false;
    x = std::stof(m[1]);
    y = std::stof(m[2]);
    return true;
}

class GameScreens : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        if (!XvfbRun::Available()) GTEST_SKIP() << "xvfb-run is not installed";
        game = XvfbRun::BinDir() / "truckgame";
        ASSERT_TRUE(fs::exists(game)) << game << " is not built";
        screens = XvfbRun::BinDir().parent_path() / "screens";
        fs::create_directories(screens);
        dir = fs::temp_directory_path() /
              ("quill-screens-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    fs::path game, screens, dir;
};

TEST_P(GameScreens, AreDrawn) {
    const ScreenCase& c = GetParam();
    const fs::path scenario = dir / "screen.json";
    std::ofstream(scenario) << c.scenario;
    const fs::path shot = screens / (std::string(c.name) + ".png");
    fs::remove(shot);
    std::string log;
    const int rc = XvfbRun::Run("'" + game.string() + "' --windowed --scenario '" +
                                    scenario.string() + "' --screenshot '" + shot.string() + "'",
                                "TRUCKGAME_CONTENT='" QUILL_CONTENT_DIR "'", "1280x720x24", log);
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("passed, 0 failed"), std::string::npos) << log;

    std::string error;
    const TestPicture pic = TestPicture::Load(shot.string(), &error);
    ASSERT_FALSE(pic.empty()) << error;
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);
    EXPECT_GT(pic.Colours(0, 0, pic.width, pic.height), 8u) << "a blank picture: " << shot;

    if (!*c.drawnObject) return;
    const std::string path = std::string("obj:") + c.drawnObject;
    float px = 0, py = 0, w = 0, h = 0;
    ASSERT_TRUE(PrintedVector(log, path + ".position", px, py)) << log;
    ASSERT_TRUE(PrintedVector(log, path + ":RectTransform.sizeDelta", w, h)) << log;
    // Screen points run from the bottom-left, the picture from the top-left; the pivot is the
    // rectangle's centre in the game's HUD, and a margin covers any other pivot.
    const int cx = int(px), cy = pic.height - int(py);
    const int hw = int(w / 2) + 4, hh = int(h / 2) + 4;
    EXPECT_GT(pic.Colours(cx - hw, cy - hh, cx + hw, cy + hh), 4u)
        << c.drawnObject << " around " << cx << ", " << cy << " shows nothing in " << shot;
}

INSTANTIATE_TEST_SUITE_P(Game, GameScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
