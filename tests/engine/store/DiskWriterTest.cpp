// The data folder's writer thread: reads see the last write, order is kept, nothing queued is
// lost at exit, failures come back to the caller, and the prefs WAL is checkpointed on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DiskWriter.h"
#include "engine/store/PrefsDatabase.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class DiskWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "disk-writer-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data())) << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string OnDisk(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "<none>";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Holds the writer thread in a job until the returned promise is set.
    static std::promise<void> Hold(DiskWriter& w) {
        std::promise<void> release;
        auto gate = std::make_shared<std::shared_future<void>>(release.get_future().share());
        w.Post([gate] { gate->wait(); });
        return release;
    }
    fs::path dir_;
};

TEST_F(DiskWriterTest, ReadsSeeTheLastWriteBeforeAndAfterItIsOnDisk) {
    DiskWriter w;
    const fs::path file = dir_ / "a.json";
    EXPECT_FALSE(w.Pending(file));
    std::promise<void> release = Hold(w);
    w.Replace(file, "one");
    w.Replace(file, "two");  // takes the queued one's place
    EXPECT_EQ(w.Pending(file).value_or("<none>"), "two");
    EXPECT_EQ(OnDisk(file), "<none>");
    release.set_value();
    w.Flush();
    EXPECT_FALSE(w.Pending(file));
    EXPECT_EQ(OnDisk(file), "two");
    EXPECT_FALSE(fs::exists(dir_ / "a.json.tmp"));
    EXPECT_TRUE(w.TakeErrors().empty());
}

// Contents made on the writer thread: readers get them made, and a replacement that a newer one
// takes the place of is never made.
TEST_F(DiskWriterTest, MadeContentsAreMadeOnTheWriterOnlyWhenWritten) {
    DiskWriter w;
    const fs::path file = dir_ / "made.json";
    std::atomic<int> madeOld{0}, madeNew{0};
    std::atomic<bool> onWriter{true};
    const std::thread::id caller = std::this_thread::get_id();
    std::promise<void> release = Hold(w);
    w.Replace(file, DiskWriter::MakeText([&] {
                  ++madeOld;
                  return std::string("old");
              }));
    w.Replace(file, DiskWriter::MakeText([&] {
                  ++madeNew;
                  if (std::this_thread::get_id() == caller) onWriter = false;
                  return std::string("new");
              }));
    EXPECT_EQ(madeNew.load(), 0);
    release.set_value();
    w.Flush();
    EXPECT_EQ(OnDisk(file), "new");
    EXPECT_EQ(madeOld.load(), 0);
    EXPECT_EQ(madeNew.load(), 1);
    EXPECT_TRUE(onWriter);
    // A read before the writer gets to it makes the text on the reader's thread.
    release = Hold(w);
    w.Replace(file, DiskWriter::MakeText([] { return std::string("newest"); }));
    EXPECT_EQ(w.Pending(file).value_or("<none>"), "newest");
    EXPECT_EQ(OnDisk(file), "new");
    release.set_value();
    w.Flush();
    EXPECT_EQ(OnDisk(file), "newest");
    EXPECT_TRUE(w.TakeErrors().empty());
}

TEST_F(DiskWriterTest, JobsAndReplacementsRunInTheOrderPosted) {
    DiskWriter w;
    const fs::path a = dir_ / "a", b = dir_ / "b";
    std::vector<std::string> seen;  // written on the writer thread only, read after Flush
    std::promise<void> release = Hold(w);
    w.Replace(a, "a1");
    w.Post([&] { seen.push_back("job1 a=" + OnDisk(a) + " b=" + OnDisk(b)); });
    w.Replace(b, "b1");
    w.Replace(a, "a2");  // a1 is still queued: a's one job now writes a2, before job1
    w.Post([&] { seen.push_back("job2 a=" + OnDisk(a) + " b=" + OnDisk(b)); });
    release.set_value();
    w.Flush();
    EXPECT_EQ(seen, (std::vector<std::string>{"job1 a=a2 b=<none>", "job2 a=a2 b=b1"}));
}

TEST_F(DiskWriterTest, EverythingQueuedIsWrittenWhenTheWriterStops) {
    std::vector<fs::path> files;
    {
        DiskWriter w;
        std::promise<void> release = Hold(w);
        for (int i = 0; i < 5; ++i) {
            files.push_back(dir_ / ("f" + std::to_string(i)));
            w.Replace(files.back(), "text " + std::to_string(i));
        }
        release.set_value();
    }  // no Flush: the destructor writes what is left
    for (int i = 0; i < 5; ++i) EXPECT_EQ(OnDisk(files[i]), "text " + std::to_string(i));
}

TEST_F(DiskWriterTest, AFailedReplacementIsReportedAndLeavesTheOldFile) {
    DiskWriter w;
    const fs::path file = dir_ / "kept";
    w.Replace(file, "old");
    w.Flush();
    fs::create_directories(dir_ / "kept.tmp");  // the temporary name is taken by a folder
    w.Replace(file, "new");
    w.Flush();
    const std::vector<std::string> errors = w.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot write " + (dir_ / "kept.tmp").string()), std::string::npos)
        << errors[0];
    EXPECT_TRUE(w.TakeErrors().empty());
    EXPECT_EQ(OnDisk(file), "old");
    EXPECT_FALSE(w.Pending(file));
}

// A process killed at any moment of a storm of replacements leaves one whole text, whether the
// text was handed over or made on the writer.
TEST_F(DiskWriterTest, AKillLeavesTheOldFileOrTheNewOneNeverATornOne) {
    const fs::path file = dir_ / "storm";
    auto text = [](int i) { return std::string(20000 + i, char('a' + i % 26)); };
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DiskWriter w;  // its own: a thread of the parent's does not cross the fork
        w.Replace(file, text(0));
        w.Flush();
        const char one = 1;
        if (write(ready[1], &one, 1) != 1) _exit(3);
        for (int i = 1;; ++i) {
            if (i % 2) {
                w.Replace(file, DiskWriter::MakeText([i, &text] { return text(i); }));
            } else {
                w.Replace(file, text(i));
            }
        }
    }
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    for (int i = 0; i < 200; ++i) usleep(100);  // let it write for a while; any moment will do
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    const std::string left = OnDisk(file);
    ASSERT_GE(left.size(), 20000u);
    EXPECT_EQ(left, text(int(left.size()) - 20000));
}

TEST_F(DiskWriterTest, ThePrefsWalIsCheckpointedOnTheWriterAndStaysBounded) {
    PrefsDatabase db;
    ASSERT_EQ(db.Open(dir_ / "prefs.db", PrefsSync::Normal), PrefsDatabase::Status::Ok)
        << db.error();
    const std::string big(16000, 'x');                   // about four pages a write
    const int writes = PrefsDatabase::kCheckpointPages;  // about four WALs' worth
    for (int i = 0; i < writes; ++i) {
        ASSERT_TRUE(db.Put("k" + std::to_string(i % 50), big + std::to_string(i))) << db.error();
        if (i % 25 == 0) DiskWriter::Main().Flush();
    }
    DiskWriter::Main().Flush();
    EXPECT_GE(db.backgroundCheckpoints(), 2);
    // Without checkpoints the WAL would hold every write (about 4000 pages).
    const auto walPages = fs::file_size(dir_ / "prefs.db-wal") / 4096;
    EXPECT_LT(walPages, std::uintmax_t(PrefsDatabase::kCheckpointPages * 3 / 2)) << walPages;
    db.Close();
    PrefsDatabase again;
    ASSERT_EQ(again.Open(dir_ / "prefs.db", PrefsSync::Normal), PrefsDatabase::Status::Ok);
    std::unordered_map<std::string, PrefValue> values;
    ASSERT_EQ(again.LoadAll(values), PrefsDatabase::Status::Ok);
    EXPECT_EQ(values.size(), 50u);
    EXPECT_EQ(std::get<std::string>(values["k49"]), big + std::to_string(writes - 1));
}

}  // namespace
}  // namespace quill
