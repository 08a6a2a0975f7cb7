/*
 * Follows service calls through the journal: into memory, through the queue and the writer thread
 * to a SQLite file, and back out through the printing command. The tests look at two places:
 * Entries shows what was appended without any file, while ReadFile sees only what has been
 * written. That is why a Flush or Close stands between an Append and the ReadFile that expects it.
 * The journal is static, so the exact counts hold only when a test starts with an empty one. The
 * last tests run the whole Runner on a journal that was closed first.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "../ServicesFixture.h"
#include "engine/runner/Runner.h"
#include "engine/scene/SceneManager.h"
#include "services/journal/Journal.h"
#include "services/journal/JournalCommand.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

class JournalTest : public ServicesFixture {
protected:
    // Open takes the folder and ReadFile the file inside it; this gives the second for the
    // fixture's folder.
    fs::path File() const { return dir_ / Journal::kFileName; }
};

TEST_F(JournalTest, EntriesKeepTheirOrderWithServiceAndCallFirst) {
    // The call is given before the service on purpose: the stored text must put the service first
    // and leave the other members in the order given.
    Journal::Append(
        {{"call", "design"}, {"service", "gameanalytics"}, {"eventId", "IDs"}, {"value", 0}});
    Journal::Append({{"service", "browser"}, {"call", "open"}, {"url", "https://example.org"}});
    auto entries = Journal::Entries();
    ASSERT_EQ(entries.size(), 2u);
    // A json object sorts its keys, so the member order written here plays no part; the text
    // comparison further down is what checks the order.
    EXPECT_EQ(
        entries[0],
        json({{"service", "gameanalytics"}, {"call", "design"}, {"eventId", "IDs"}, {"value", 0}}));
    EXPECT_EQ(entries[1]["url"], "https://example.org");

    // Both entries were appended before any file was open, so this also shows that opening keeps
    // what is already queued.
    ASSERT_TRUE(Journal::Open(dir_));
    Journal::Flush();
    auto stored = Journal::ReadFile(File());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0],
              R"({"service":"gameanalytics","call":"design","eventId":"IDs","value":0})");
}

struct BadEntry {
    const char* name;
    ordered_json entry;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadEntry; a failing case is then reported by its name.
void PrintTo(const BadEntry& c, std::ostream* os) {
    *os << c.name;
}
class JournalRejects : public JournalTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(JournalRejects, EntriesWithoutServiceAndCallTexts) {
    EXPECT_THROW(Journal::Append(GetParam().entry), std::invalid_argument);
    // A rejected entry must leave no trace: the check that throws has to come before anything is
    // stored.
    EXPECT_TRUE(Journal::Entries().empty());
}

// The cases cover an array, a missing service, a missing call, an empty call and a call that is a
// number. Their names become test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalRejects,
    ::testing::Values(BadEntry{"NotAnObject", ordered_json::array({1, 2})},
                      BadEntry{"NoService", {{"call", "open"}}},
                      BadEntry{"NoCall", {{"service", "browser"}}},
                      BadEntry{"EmptyCall", {{"service", "browser"}, {"call", ""}}},
                      BadEntry{"CallNotText", {{"service", "browser"}, {"call", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    json subset;
    int expectedCount;
};
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}
class JournalFind : public JournalTest, public ::testing::WithParamInterface<FindCase> {
protected:
    // Stores one adjust entry and two firebase entries, of which only the first has parameters.
    // The expected counts of the cases are based on these three, so another entry here changes
    // them, beginning with the empty subset's 3.
    void SetUp() override {
        JournalTest::SetUp();
        Journal::Append({{"service", "adjust"},
                         {"call", "trackAdRevenue"},
                         {"source", "applovin_max_sdk"},
                         {"revenue", 0.0125}});
        Journal::Append({{"service", "firebase"},
                         {"call", "logEvent"},
                         {"name", "level_start"},
                         {"parameters", {{"level_name", "3;"}}}});
        Journal::Append({{"service", "firebase"}, {"call", "logEvent"}, {"name", "DesignEvent_x"}});
    }
};

TEST_P(JournalFind, SomeEntryHoldsEveryMemberOfTheSubset) {
    const FindCase& c = GetParam();
    EXPECT_EQ(Journal::Count(c.subset), size_t(c.expectedCount));
    // Count and Find must agree: a count of 0 goes with an empty result, a higher one with an
    // entry that itself passes Matches.
    EXPECT_EQ(Journal::Find(c.subset).has_value(), c.expectedCount > 0);
    if (auto found = Journal::Find(c.subset)) {
        EXPECT_TRUE(Journal::Matches(*found, c.subset));
    }
}

// Numbers match within a small tolerance: against the stored 0.0125, 0.01251 is off by 0.00001 and
// matches, 0.0127 is off by 0.0002 and does not. A nested object is compared as a whole, so asking
// for an extra "value" inside parameters finds nothing. A text never equals a number, even with
// the same digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalFind,
    ::testing::Values(FindCase{"EmptySubsetMatchesAll", json::object(), 3},
                      FindCase{"ByService", {{"service", "firebase"}}, 2},
                      FindCase{
                          "ByTwoMembers", {{"service", "firebase"}, {"name", "level_start"}}, 1},
                      FindCase{"NumberWithinTolerance", {{"revenue", 0.01251}}, 1},
                      FindCase{"NumberOutsideTolerance", {{"revenue", 0.0127}}, 0},
                      FindCase{"NestedObjectWhole", {{"parameters", {{"level_name", "3;"}}}}, 1},
                      FindCase{"NestedObjectPartIsNotEnough",
                               {{"parameters", {{"level_name", "3;"}, {"value", 1}}}},
                               0},
                      FindCase{"MissingMember", {{"service", "adjust"}, {"eventToken", "abc"}}, 0},
                      FindCase{"WrongKind", {{"revenue", "0.0125"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalTest, ClearEmptiesTheViewButTheFileKeepsEverything) {
    ASSERT_TRUE(Journal::Open(dir_));
    Journal::Append({{"service", "s"}, {"call", "one"}});
    // No frame has ended yet, so "one" is still queued here; the 2 stored lines below show that
    // Clear empties the view without dropping the queue.
    Journal::Clear();
    EXPECT_TRUE(Journal::Entries().empty());
    Journal::Append({{"service", "s"}, {"call", "two"}});
    Journal::Flush();
    EXPECT_EQ(Journal::ReadFile(File()).size(), 2u);
    EXPECT_EQ(Journal::Entries().size(), 1u);
}

TEST_F(JournalTest, AppendedAcrossAReopenOfTheSameFolderAllReadBackInOrder) {
    ASSERT_TRUE(Journal::Open(dir_));
    for (int i = 0; i < 3; ++i) Journal::Append({{"service", "s"}, {"call", "c"}, {"i", i}});
    // There is no Flush before this, so Close itself has to write the three queued entries.
    Journal::Close();
    EXPECT_FALSE(Journal::IsOpen());
    ASSERT_TRUE(Journal::Open(dir_));  // as the next run
    Journal::Append({{"service", "s"}, {"call", "c"}, {"i", 3}});
    Journal::Close();

    auto stored = Journal::ReadFile(File());
    ASSERT_EQ(stored.size(), 4u);
    // Entries 0 to 2 come from the first opening and 3 from the second, so position and "i" agree
    // only if reopening adds to the file instead of starting it anew.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(json::parse(stored[size_t(i)])["i"], i);
}

// The structure that keeps frames off the disk: Append queues, the end of a frame hands the
// batch to the writer thread, and only that thread runs SQLite writes.
TEST_F(JournalTest, TheWritePathNeverRunsSqliteOnTheCallingThread) {
    ASSERT_TRUE(Journal::Open(dir_));
    Journal::Append({{"service", "s"}, {"call", "queued"}});
    EXPECT_EQ(Journal::queuedCount(), 1u) << "Append only queues";
    EXPECT_TRUE(Journal::ReadFile(File()).empty());
    Frame();
    EXPECT_EQ(Journal::queuedCount(), 0u) << "the frame's end handed it over";
    // An empty queue means only that the writer has the batch, not that it is on disk, so the file
    // is read after a Flush.
    Journal::Flush();
    EXPECT_EQ(Journal::ReadFile(File()).size(), 1u);

    auto writers = Journal::writingThreads();
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(writers.empty());
    for (auto id : writers) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(JournalTest, OpensByItselfOnceTheDataFolderIsInUseAndWritesWhatCameBefore) {
    Journal::Append({{"service", "s"}, {"call", "early"}});
    // With no store open, the frame's end must neither open the journal nor discard the queue;
    // "early" waits there with a count of 1.
    Frame();
    EXPECT_FALSE(Journal::IsOpen()) << "no data folder in use yet: memory only";
    EXPECT_EQ(Journal::queuedCount(), 1u);

    ASSERT_TRUE(PlayerPrefs::Open(dir_));  // what the runner's start-up does
    Journal::Append({{"service", "s"}, {"call", "late"}});
    // This frame's end finds the store open, opens the journal in the same folder and hands over
    // both entries, "early" ahead of "late".
    Frame();
    EXPECT_EQ(Journal::DatabasePath(), File());
    Journal::Flush();
    auto stored = Journal::ReadFile(File());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(json::parse(stored[0])["call"], "early");
    EXPECT_EQ(json::parse(stored[1])["call"], "late");
}

TEST_F(JournalTest, StaysInMemoryWhileTheStoreIsOpenInAnotherFolder) {
    // A store opened in dir_ itself makes the journal open at the next frame's end, as the test
    // before shows; in a subfolder the same step must leave it closed.
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "elsewhere"));
    Journal::Append({{"service", "s"}, {"call", "c"}});
    Frame();
    EXPECT_FALSE(Journal::IsOpen());
    EXPECT_EQ(Journal::Entries().size(), 1u);
}

TEST_F(JournalTest, ANormalExitWritesWhatWasStillQueued) {
    Journal::Close();  // the child gets no writer thread of ours
    // fork copies only the calling thread, so the child opens the journal itself to have a writer
    // of its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit skips the exit handlers, and the code 3 tells a failed Open apart from the normal
        // exit with 0.
        if (!Journal::Open(dir_)) _exit(3);
        for (int i = 0; i < 50; ++i) Journal::Append({{"service", "s"}, {"call", "c"}, {"i", i}});
        std::exit(0);  // no Flush, no Close: the exit handler must write them
    }
    int status = 0;
    // Waiting for the child to end guarantees that its exit handler has finished before the file
    // is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto stored = Journal::ReadFile(File());
    ASSERT_EQ(stored.size(), 50u);
    EXPECT_EQ(json::parse(stored.back())["i"], 49);
}

TEST_F(JournalTest, ADamagedFileIsMovedAsideAndAFreshJournalStarts) {
    {
        // The inner block closes the stream, so the bytes are in the file before Open looks at it.
        // A run of 'x' lacks the header that starts a SQLite database.
        std::ofstream garbage(File(), std::ios::binary);
        garbage << std::string(4096, 'x');
    }
    ASSERT_TRUE(Journal::Open(dir_));
    EXPECT_TRUE(Logged("moved aside"));
    bool aside = false;
    for (const auto& e : fs::directory_iterator(dir_))
        aside |= e.path().filename().string().starts_with("journal.db.corrupt-");
    EXPECT_TRUE(aside);
    Journal::Append({{"service", "s"}, {"call", "c"}});
    Journal::Flush();
    EXPECT_EQ(Journal::ReadFile(File()).size(), 1u);
}

TEST_F(JournalTest, AFolderThatCannotBeMadeLeavesTheJournalInMemoryWithAnError) {
    { std::ofstream blocker(dir_ / "file"); }
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    EXPECT_FALSE(Journal::Open(dir_ / "file" / "sub"));
    EXPECT_TRUE(Logged("journal:"));
    Journal::Append({{"service", "s"}, {"call", "c"}});
    // With no file open, Flush must still return and leave the entry in view.
    Journal::Flush();
    EXPECT_EQ(Journal::Entries().size(), 1u);
}

TEST_F(JournalTest, RecordingOffDropsWhatIsQueuedAndIgnoresLaterEntries) {
    ASSERT_TRUE(Journal::Open(dir_));
    Journal::Append({{"service", "s"}, {"call", "made by the printer's own start-up"}});
    // The first entry is still queued, as no frame has ended. Switching off removes it from the
    // queue but not from the view, hence no stored line and one entry below.
    Journal::SetRecording(false);
    Journal::Append({{"service", "s"}, {"call", "later"}});
    Journal::Flush();
    EXPECT_TRUE(Journal::ReadFile(File()).empty());
    EXPECT_EQ(Journal::Entries().size(), 1u);
}

TEST_F(JournalTest, SecretsAreMaskedNotShown) {
    EXPECT_EQ(Journal::MaskSecret(""), "");
    // Twelve characters and one character give the same three stars, so the mask does not reveal
    // the length; an empty text stays empty and can be told from a set one.
    EXPECT_EQ(Journal::MaskSecret("a1b2c3d4e5f6"), "***");
    EXPECT_EQ(Journal::MaskSecret("x"), "***");
}

TEST_F(JournalTest, ThePrinterWritesOneObjectPerLineAndNamesAnUnreadableFile) {
    ASSERT_TRUE(Journal::Open(dir_));
    Journal::Append({{"service", "browser"}, {"call", "open"}, {"url", "https://a.example/?q=1"}});
    Journal::Append({{"service", "adjust"}, {"call", "trackEvent"}, {"eventToken", "abc123"}});
    Journal::Close();

    std::ostringstream out, err;
    EXPECT_EQ(JournalCommand::Print(File(), out, err), kExitOk);
    EXPECT_EQ(out.str(),
              "{\"service\":\"browser\",\"call\":\"open\",\"url\":\"https://a.example/?q=1\"}\n"
              "{\"service\":\"adjust\",\"call\":\"trackEvent\",\"eventToken\":\"abc123\"}\n");

    std::ostringstream none, noneErr;
    // A journal that does not exist counts as an empty one: exit code ok and no output. Only a
    // file that cannot be read as a journal fails, with its path in the error text.
    EXPECT_EQ(JournalCommand::Print(dir_ / "missing" / Journal::kFileName, none, noneErr), kExitOk);
    EXPECT_EQ(none.str(), "");

    const fs::path bad = dir_ / "bad.db";
    {
        std::ofstream garbage(bad, std::ios::binary);
        garbage << std::string(4096, 'y');
    }
    std::ostringstream badOut, badErr;
    EXPECT_EQ(JournalCommand::Print(bad, badOut, badErr), kExitFailed);
    EXPECT_NE(badErr.str().find(bad.string()), std::string::npos) << badErr.str();
}

// The whole path of `truckgame --journal`: the runner boots, finds our printer and prints the
// data folder's journal.
TEST_F(JournalTest, TheRunnersJournalOptionPrintsTheDataFoldersJournal) {
    ASSERT_TRUE(Journal::Open(dir_));
    Journal::Append({{"service", "tracking"}, {"call", "post"}, {"evt", "ga_user"}});
    Journal::Close();

    RunOptions options;
    options.headless = true;
    options.journal = true;
    options.quiet = true;
    options.dataDir = dir_.string();
    // The capture spans just the run, and the text is compared exactly, so any other line on
    // stdout would fail the test.
    testing::internal::CaptureStdout();
    int rc = Runner(options).Run();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, kExitOk);
    EXPECT_EQ(printed, "{\"service\":\"tracking\",\"call\":\"post\",\"evt\":\"ga_user\"}\n");
}

// Reading the journal is not a launch: no scene starts, so no session is counted and the
// data folder holds what it held.
TEST_F(JournalTest, TheJournalOptionOnlyReads) {
    ASSERT_TRUE(Journal::Open(dir_));
    Journal::Append({{"service", "tracking"}, {"call", "post"}, {"evt", "ga_user"}});
    Journal::Close();
    // Maps each regular file to its size and last write time, so a file that is added, removed,
    // resized or rewritten makes the two listings differ.
    auto listing = [&] {
        std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file())
                files[e.path().string()] = {e.file_size(), e.last_write_time()};
        return files;
    };
    const auto before = listing();

    RunOptions options;
    options.headless = true;
    options.journal = true;
    options.dataDir = dir_.string();
    testing::internal::CaptureStdout();
    const int rc = Runner(options).Run();
    // Called only to end the capture; the printed text is the subject of the test before.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, kExitOk);
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "") << "a scene was started";
}

}  // namespace
}  // namespace quill::test
