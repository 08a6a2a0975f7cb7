// The game binary run windowed under a virtual X server (Mesa's software GL), checked through
// the screenshots it takes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "TestPicture.h"
#include "XvfbRun.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

using WindowRgb = TestPicture::Rgb;

// A point of the picture and what it must show there.
struct Probe {
    const char* what;
    int x, y;
    // Colour compares with the field below, which the other kinds ignore. The "most" kinds ask
    // only which channel is the largest, for places whose exact shade is not fixed.
    enum class Expect { Colour, Black, BlueMost, GreenMost } expect;
    WindowRgb colour{0, 0, 0};
};

// One run of the game: its content, its window, the picture size expected from it and the points
// to check.
struct RunCase {
    const char* name;
    bool repoTestScene;  // the game's own TestScene, else the scene in content/ beside this
    const char* size;    // --window-size, or "" for the default
    int width, height;
    std::vector<Probe> probes;
};
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Where things are: the canvases scale with the screen from 1280 x 720, so the half-size window
// has everything at half the distance from the centre. Colours are the scenes' own.
const WindowRgb kButton{51, 153, 255};  // [0.2, 0.6, 1]
// Half of 255 is 127.5, so the game may draw 127 or 128; the comparison allows 2 either way.
const WindowRgb kFuel{255, 128, 0};     // [1, 0.5, 0]
// The half-size points are the full-size ones divided by two: 530, 560 becomes 265, 280. A change
// to one row has to be made in the other as well.
const RunCase kRuns[] = {
    {"WindowTestScene",
     false,
     "",
     1280,
     720,
     {{"button left of its label", 530, 560, Probe::Expect::Colour, kButton},
      {"fuel bar filled part", 50, 688, Probe::Expect::Colour, kFuel},
      {"sky", 640, 120, Probe::Expect::BlueMost},
      {"ground", 900, 700, Probe::Expect::GreenMost}}},
    {"WindowTestSceneHalfSize",
     false,
     "640x360",
     640,
     360,
     {{"button left of its label", 265, 280, Probe::Expect::Colour, kButton},
      {"fuel bar filled part", 25, 344, Probe::Expect::Colour, kFuel},
      {"sky", 320, 60, Probe::Expect::BlueMost},
      {"ground", 450, 350, Probe::Expect::GreenMost}}},
    {"GameTestScene",
     true,
     "",
     1280,
     720,
     {{"button", 560, 460, Probe::Expect::Colour, kButton},
      {"the camera clears to the sky", 5, 5, Probe::Expect::BlueMost}}},
};

class WindowedRun : public ::testing::TestWithParam<RunCase> {
protected:
    // Without xvfb-run the test is skipped, but a missing game binary is a failure. The case name
    // and process id keep runs side by side out of each other's folder, and removing it first
    // clears what an earlier run with the same id left.
    void SetUp() override {
        if (!XvfbRun::Available()) GTEST_SKIP() << "xvfb-run is not installed";
        game = XvfbRun::BinDir() / "truckgame";
        ASSERT_TRUE(fs::exists(game)) << game << " is not built";
        dir = fs::temp_directory_path() /
              ("quill-windowed-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    // Runs after a skip too, when dir was never set, hence the check for an empty path.
    void TearDown() override {
        // The pictures stay for a look when something failed.
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }
    // The game's content with TestScene first in the build list.
    fs::path RepoTestSceneContent() {
        const fs::path content = dir / "content";
        // The content is linked and not copied. build.json is left out of the links because
        // writing through one would overwrite the game's own file. A relative link would be
        // resolved from this folder, so the content path has to be absolute.
        fs::create_directories(content);
        for (const auto& e : fs::directory_iterator(QUILL_CONTENT_DIR))
            if (e.path().filename() != "build.json")
                fs::create_symlink(e.path(), content / e.path().filename());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the game starts.
        std::ofstream(content / "build.json") << R"({"scenes": ["TestScene", "Boot"]})";
        return content;
    }
    // Returns the exit code and leaves the output in log. The paths stand in single quotes for the
    // shell, so they must not contain one. The virtual screen is larger than every window in the
    // table.
    int Run(const fs::path& content, const std::string& args, std::string& log) {
        return XvfbRun::Run("'" + game.string() + "' " + args,
                            "TRUCKGAME_CONTENT='" + content.string() + "'", "1920x1080x24", log);
    }
    fs::path game, dir;
};

TEST_P(WindowedRun, ScreenshotShowsTheScene) {
    const RunCase& c = GetParam();
    const fs::path content = c.repoTestScene ? RepoTestSceneContent()
                                             : fs::path(QUILL_TEST_DIR) / "engine/window/content";
    const fs::path shot = dir / "shot.png";
    std::string args = "--windowed --frames 30 --screenshot '" + shot.string() + "' --data-dir '" +
                       (dir / "data").string() + "'";
    if (*c.size) args += std::string(" --window-size ") + c.size;
    std::string log;
    ASSERT_EQ(Run(content, args, log), 0) << log;
    EXPECT_NE(log.find("windowed: 30 frames"), std::string::npos) << log;

    std::string error;
    const TestPicture pic = TestPicture::Load(shot.string(), &error);
    ASSERT_FALSE(pic.empty()) << error;
    ASSERT_EQ(pic.width, c.width);
    ASSERT_EQ(pic.height, c.height);
    EXPECT_GT(pic.Colours(), 8u) << "a blank picture";
    for (const Probe& p : c.probes) {
        SCOPED_TRACE(p.what);
        const WindowRgb got = pic.At(p.x, p.y);
        const std::string seen = "(" + std::to_string(got.r) + ", " + std::to_string(got.g) + ", " +
                                 std::to_string(got.b) + ") at " + std::to_string(p.x) + ", " +
                                 std::to_string(p.y);
        switch (p.expect) {
            case Probe::Expect::Colour:
                EXPECT_NEAR(got.r, p.colour.r, 2) << seen;
                EXPECT_NEAR(got.g, p.colour.g, 2) << seen;
                EXPECT_NEAR(got.b, p.colour.b, 2) << seen;
                break;
            case Probe::Expect::Black:
                EXPECT_EQ(got.r + got.g + got.b, 0) << seen;
                break;
            case Probe::Expect::BlueMost:
                EXPECT_GT(got.b, got.r) << seen;
                EXPECT_GT(got.b, got.g) << seen;
                break;
            case Probe::Expect::GreenMost:
                EXPECT_GT(got.g, got.r) << seen;
                EXPECT_GT(got.g, got.b) << seen;
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowedRun, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// A scene file that cannot be loaded leaves nothing to draw: the window says why, naming the
// file, the object and the field, over everything else.
TEST(WindowedContentError, ABrokenMenuSceneIsShownOnScreen) {
    if (!XvfbRun::Available()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path game = XvfbRun::BinDir() / "truckgame";
    const fs::path dir =
        fs::temp_directory_path() / ("quill-windowed-broken-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path content = dir / "content";
    fs::create_directories(content / "scenes");
    fs::create_directories(dir / "data");
    for (const auto& e : fs::directory_iterator(QUILL_CONTENT_DIR))
        if (e.path().filename() != "scenes")
            fs::create_symlink(e.path(), content / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(QUILL_CONTENT_DIR) / "scenes"))
        if (e.path().filename() != "garage_scene.json")
            fs::create_symlink(e.path(), content / "scenes" / e.path().filename());
    std::ifstream in(fs::path(QUILL_CONTENT_DIR) / "scenes/garage_scene.json");
    std::string scene{std::istreambuf_iterator<char>(in), {}};
    const size_t at = scene.find("\"fields\": {");
    ASSERT_NE(at, std::string::npos);
    scene.insert(at + 11, "\"noSuchField\": 1, ");
    std::ofstream(content / "scenes/garage_scene.json") << scene;

    const fs::path shot = dir / "shot.png";
    std::string log;
    // Without vsync the game's own 60 frames a second keep the pace: 180 frames are 3 s however
    // fast the virtual display draws, time enough for the menu scene to be read.
    const int rc =
        XvfbRun::Run("'" + game.string() + "' --windowed --no-vsync --frames 180 --screenshot '" +
                         shot.string() + "' --data-dir '" + (dir / "data").string() + "'",
                     "TRUCKGAME_CONTENT='" + content.string() + "'", "1280x720x24", log);
    EXPECT_EQ(rc, 2) << log;
    EXPECT_NE(log.find("field 'noSuchField': unknown field"), std::string::npos) << log;

    std::string error;
    const TestPicture pic = TestPicture::Load(shot.string(), &error);
    ASSERT_FALSE(pic.empty()) << error;
    // A dark red band across the top, light text in it.
    int band = 0, text = 0;
    for (int x = 0; x < pic.width; ++x)
        for (int y = 0; y < 40; ++y) {
            const WindowRgb c = pic.At(x, y);
            if (c.r + c.g + c.b < 150 && c.r > c.b) ++band;
            if (c.r > 200 && c.g > 170) ++text;
        }
    EXPECT_GT(band, pic.width * 20) << "no band at the top";
    EXPECT_GT(text, 200) << "no text in the band";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The autopilot in a window draws each of its frames: the shipped game, stopped by --frames
// while it plays (which the run reports as a failure), shows the mission, not a black window.
TEST(WindowedAutopilot, DrawsTheMissionItPlays) {
    if (!XvfbRun::Available()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path game = XvfbRun::BinDir() / "truckgame";
    ASSERT_TRUE(fs::exists(game)) << game << " is not built";
    const fs::path dir =
        fs::temp_directory_path() / ("quill-windowed-autopilot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path shot = dir / "shot.png";
    std::string log;
    const int rc = XvfbRun::Run("'" + game.string() + "' --windowed --autopilot --frames 120 " +
                                    "--screenshot '" + shot.string() + "' --data-dir '" +
                                    (dir / "data").string() + "'",
                                "", "1280x720x24", log);
    EXPECT_EQ(rc, 1) << log;
    EXPECT_NE(log.find("the autopilot run was stopped after 120 frames"), std::string::npos) << log;
    EXPECT_NE(log.find("windowed: 120 frames"), std::string::npos) << log;
    EXPECT_NE(log.find("scene GamePlay"), std::string::npos) << log;
    std::string error;
    const TestPicture pic = TestPicture::Load(shot.string(), &error);
    ASSERT_FALSE(pic.empty()) << error;
    EXPECT_GT(pic.Colours(), 64u) << "a blank or black window";
    EXPECT_EQ(pic.width, 1280);
    if (!HasFailure()) fs::remove_all(dir);
}

TEST(WindowedOptions, ScreenshotsWithoutAWindowAndBadSizesAreBadArguments) {
    const fs::path game = XvfbRun::BinDir() / "truckgame";
    ASSERT_TRUE(fs::exists(game)) << game << " is not built";
    for (const std::string& args :
         {std::string("--headless --screenshot /tmp/x.png"), std::string("--windowed --headless"),
          std::string("--window-size 12by3"), std::string("--scenario /nonexistent.json"),
          std::string("--headless --autopilot --publisher-api 127.0.0.1"),
          std::string("--headless --autopilot --publisher-api 127.0.0.1:0")}) {
        SCOPED_TRACE(args);
        const int rc =
            std::system(("'" + game.string() + "' " + args + " > /dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), 2);
    }
}

}  // namespace
}  // namespace quill::test
