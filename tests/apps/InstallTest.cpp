// The game as a player installs it: `cmake --install` into a prefix, then the installed
// program started from another folder finds its own content there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quill::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "truckgame-install-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir_ = tmpl;
        prefix_ = dir_ / "prefix";
        fs::create_directories(dir_ / "elsewhere");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs `command` in the folder "elsewhere" with a clean content setting; its exit status,
    // output in `out_`.
    int Run(const std::string& command) {
        const fs::path log = dir_ / "out.txt";
        const std::string line = "cd '" + (dir_ / "elsewhere").string() +
                                 "' && env -u TRUCKGAME_CONTENT " + command + " > '" +
                                 log.string() + "' 2>&1";
        const int rc = std::system(line.c_str());
        out_ = Read(log);
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    fs::path dir_, prefix_;
    std::string out_;
};

TEST_F(Installed, TheInstalledGameRunsFromItsPrefixWithItsOwnContent) {
    ASSERT_EQ(Run("cmake --install '" QUILL_BUILD_DIR "' --prefix '" + prefix_.string() + "'"), 0)
        << out_;
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/truckgame"));
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/truckgame/build.json"));
    EXPECT_TRUE(fs::is_directory(prefix_ / "share/truckgame/scenes"));
    EXPECT_FALSE(fs::exists(prefix_ / "share/truckgame/dev")) << "test fixtures were installed";
    EXPECT_THAT(Read(prefix_ / "share/applications/truckgame.desktop"),
                HasSubstr("Exec=truckgame"));
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/icons/hicolor/scalable/apps/truckgame.svg"));

    const std::string game = "'" + (prefix_ / "bin/truckgame").string() + "' --headless";
    const std::string data = " --data-dir '" + (dir_ / "data").string() + "'";
    ASSERT_EQ(Run(game + " --frames 120" + data), 0) << out_;
    EXPECT_THAT(out_, HasSubstr("headless: 120 frames"));
    EXPECT_THAT(out_, HasSubstr("scene garage_scene")) << "the menu opened";
    EXPECT_TRUE(fs::is_regular_file(dir_ / "data/truckgame.log"));

    // It reads the prefix's content, not the tree it was built from.
    std::ofstream(prefix_ / "share/truckgame/build.json") << R"({"scenes": []})";
    EXPECT_EQ(Run(game + " --frames 1" + data), 2) << out_;
    EXPECT_THAT(out_, HasSubstr("build.json: the build list is empty"));

    EXPECT_EQ(Run(game + " --help"), 0);
    for (const char* says :
         {"~/.local/share/truckgame", "~/.local/state/truckgame", "TRUCKGAME_CONTENT", "Reset:"})
        EXPECT_THAT(out_, HasSubstr(says));
}

// The windowed layer is a module the game opens beside itself when a window opens; the program
// alone needs none of the window, GL, sound and text-shaping libraries.
TEST_F(Installed, TheWindowedModuleIsFoundBesideTheProgramAndOnlyWhenAWindowOpens) {
    ASSERT_EQ(Run("cmake --install '" QUILL_BUILD_DIR "' --prefix '" + prefix_.string() + "'"), 0)
        << out_;
    const fs::path module = prefix_ / QUILL_INSTALLED_WINDOW_MODULE;
    ASSERT_TRUE(fs::is_regular_file(module));
    const std::string program = "'" + (prefix_ / "bin/truckgame").string() + "'";

    ASSERT_EQ(Run("ldd " + program), 0) << out_;
    for (const char* lib : {"libSDL2", "libepoxy", "libharfbuzz", "libfreetype", "libfribidi"})
        EXPECT_THAT(out_, ::testing::Not(HasSubstr(lib))) << "the program itself links " << lib;

    // Started from another folder with no display: found from the program's own place (SDL
    // then draws offscreen). Sanitized builds: what SDL and Mesa hold at exit is not ours to
    // free (as in scenarios/journeys/run-windowed).
    const std::string windowed =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 env -u DISPLAY "
        "-u WAYLAND_DISPLAY " +
        program + " --windowed --frames 2 --data-dir '" + (dir_ / "data").string() + "'";
    ASSERT_EQ(Run(windowed), 0) << out_;
    EXPECT_THAT(out_, HasSubstr("windowed: 2 frames"));

    // Without the module the windowed game says which file it misses; headless still runs.
    fs::remove(module);
    EXPECT_EQ(Run(windowed), 1) << out_;
    EXPECT_THAT(out_, HasSubstr(module.lexically_normal().string()));
    EXPECT_EQ(Run(program + " --headless --frames 2 --data-dir '" + (dir_ / "data").string() + "'"),
              0)
        << out_;
}

}  // namespace
}  // namespace quill::test
