// What a run leaves in its data folder: private files, and its log beside them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/runner/Runner.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The folder name is fixed, so SetUp also clears what an interrupted run may have left.
class RunnerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / "runner-files";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(RunnerFiles, TheDataFolderAndTheGamesFilesInItArePrivate) {
    // Octal 0644: the owner reads and writes, group and others read.
    const fs::perms open = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read;
    // A cache an older version left readable by everyone, and a file that is not the game's.
    std::ofstream(dir_ / "remoteConfig.json") << R"({"remoteVariables": {}})";
    std::ofstream(dir_ / "notes.txt") << "mine";
    // Modes are set explicitly once the files exist, since the umask affects what creation gives
    // them.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir_ / "remoteConfig.json", open);
    fs::permissions(dir_ / "notes.txt", open);
    {
        // The inner block destroys the Runner before the checks, so they also cover what it does
        // on its way out.
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.dataDir = dir_.string();
        o.frames = 30;
        Runner runner(o);
        ASSERT_EQ(runner.Run(), kExitOk);
    }
    EXPECT_EQ(fs::status(dir_).permissions(), fs::perms::owner_all);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (!e.is_regular_file() || e.path().filename() == "notes.txt") continue;
        ++files;
        // The mask drops the owner's bits: 0600 leaves nothing, while 0644 would leave 0044 and
        // fail.
        EXPECT_EQ(e.status().permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none)
            << e.path();
    }
    // Keeps the loop above from passing with too few files to check.
    EXPECT_GE(files, 4) << "prefs, journal, device id and the old cache at least";
    EXPECT_EQ(fs::status(dir_ / "notes.txt").permissions(), open) << "not the game's to change";
}

TEST_F(RunnerFiles, ErrorsReachTheLogBesideTheDataWhateverTheLoggerSwitch) {
    {
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.dataDir = dir_.string();
        Runner runner(o);
        ASSERT_EQ(runner.Prepare(), kExitOk);
        // With the switch off, the ordinary line must stay out of the log while the error still
        // gets in.
        Debug::SetLogEnabled(false);  // as the game's Starter does
        Debug::Log("an ordinary line");
        Debug::LogError("a content error");
    }
    // The switch is shared by the whole process, so it goes back on for later tests. The ASSERT
    // above returns before it is turned off, so that early exit has nothing to restore.
    Debug::SetLogEnabled(true);
    std::ifstream in(dir_ / "truckgame.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_THAT(log.str(), HasSubstr("error: a content error\n"));
    EXPECT_THAT(log.str(), ::testing::Not(HasSubstr("an ordinary line")));
}

}  // namespace
}  // namespace quill::test
