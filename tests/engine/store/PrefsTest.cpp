/*
 * Tests the PlayerPrefs key-value store from outside: through its own calls, through direct SQLite
 * queries on its file, and by damaging that file or killing a process that writes to it. The store
 * is one global object, so each test closes it first and works in a temporary folder of its own.
 * Most checks follow one path: open, write, close, look at the file, reopen and read again. The
 * crash tests add a child process that reports finished writes over a pipe, which tells the parent
 * what must still be there.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefValue.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The folder is left for the caller to delete. mkdtemp replaces the X's inside the string itself,
// so pattern holds the real path afterwards.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    return pattern;
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // A damaged store may be set aside together with its write-ahead log. Skipping the "-wal"
        // name makes one incident count as one copy.
        if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Runs a query on the file directly, as a support engineer would, bypassing PlayerPrefs.
std::vector<std::pair<std::string, std::string>> QueryFile(const fs::path& file, const char* sql) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file fails here instead of turning into a new
    // empty database.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    auto column = [&](int i) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        // Taking the byte count from SQLite keeps text after an embedded NUL. A NULL column gives
        // a null pointer and a count of 0, which becomes an empty string.
        return std::string(text ? text : "", sqlite3_column_bytes(stmt, i));
    };
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rows.emplace_back(column(0), sqlite3_column_count(stmt) > 1 ? column(1) : "");
    }
    // The loop ends on any code other than a row, so this tells a complete result from a read
    // error midway.
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// SQLite answers with the single row "ok" for an intact file and with a row per problem otherwise.
// A lone problem is returned as its text, several as a count such as "(3 rows)".
std::string IntegrityOf(const fs::path& file) {
    auto rows = QueryFile(file, "PRAGMA integrity_check");
    return rows.size() == 1 ? rows[0].first : "(" + std::to_string(rows.size()) + " rows)";
}

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Closes a store that an earlier test may have left open, so that this one starts without
        // its data.
        PlayerPrefs::Close();
        dir_ = MakeTempDir();
    }
    void TearDown() override {
        // The database must be closed before its folder is deleted.
        PlayerPrefs::Close();
        std::error_code ec;
        // The error-code form does not throw, so a failed cleanup cannot end the test run.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// --- What reads return, by case: a model of what the key should hold after the writes. ----

enum class Mode { Disk, MemoryOnly };

struct StateCase {
    const char* name;
    // Runs unchanged in both modes, so it may use only PlayerPrefs calls and the watched keys.
    std::function<void()> act;
    std::map<std::string, PrefValue> expected;  // keys not listed must be absent
};

// Both keys are read in each case, even when a case touches only one, so a write or delete that
// hits the wrong key shows up.
const std::vector<std::string> kWatched = {"k", "other"};

const std::vector<StateCase>& StateCases() {
    using P = PlayerPrefs;
    // The type of an expected value matters as much as its number: 5 means an int and 5.0f a
    // float, and a getter of another type must then return its default.
    static const std::vector<StateCase> cases = {
        {"Absent", [] {}, {}},
        {"Int", [] { P::SetInt("k", 42); }, {{"k", 42}}},
        {"IntZeroIsPresent", [] { P::SetInt("k", 0); }, {{"k", 0}}},
        {"IntExtremes",
         [] {
             P::SetInt("k", INT_MIN);
             P::SetInt("other", INT_MAX);
         },
         {{"k", INT_MIN}, {"other", INT_MAX}}},
        {"IntOverwritten",
         [] {
             P::SetInt("k", 1);
             P::SetInt("k", 2);
         },
         {{"k", 2}}},
        {"SameIntTwice",
         [] {
             P::SetInt("k", 5);
             P::SetInt("k", 5);
         },
         {{"k", 5}}},
        {"Float", [] { P::SetFloat("k", 0.1f); }, {{"k", 0.1f}}},
        {"FloatWhole", [] { P::SetFloat("k", 3.0f); }, {{"k", 3.0f}}},
        {"FloatNegativeZeroOverZero",
         [] {
             // The two zeros compare equal with ==, so a store that skipped writes of an equal
             // value would keep the first one. Only the sign bit shows that the second write
             // landed.
             P::SetFloat("k", 0.0f);
             P::SetFloat("k", -0.0f);
         },
         {{"k", -0.0f}}},
        {"FloatExtremes",
         [] {
             // The largest and the smallest positive float would expose a loss of range or
             // precision on the way to the file and back.
             P::SetFloat("k", std::numeric_limits<float>::max());
             P::SetFloat("other", std::numeric_limits<float>::denorm_min());
         },
         {{"k", std::numeric_limits<float>::max()},
          {"other", std::numeric_limits<float>::denorm_min()}}},
        {"FloatInfinity",
         [] { P::SetFloat("k", -std::numeric_limits<float>::infinity()); },
         {{"k", -std::numeric_limits<float>::infinity()}}},
        {"FloatNaN",
         [] { P::SetFloat("k", std::numeric_limits<float>::quiet_NaN()); },
         {{"k", std::numeric_limits<float>::quiet_NaN()}}},
        {"Text", [] { P::SetString("k", "hello"); }, {{"k", std::string("hello")}}},
        {"EmptyTextIsPresent", [] { P::SetString("k", ""); }, {{"k", std::string()}}},
        {"IntReplacesText",
         [] {
             // The text looks like a number on purpose: after the int is written, GetString must
             // no longer find any text.
             P::SetString("k", "7");
             P::SetInt("k", 5);
         },
         {{"k", 5}}},
        {"TextReplacesInt",
         [] {
             P::SetInt("k", 5);
             P::SetString("k", "5");
         },
         {{"k", std::string("5")}}},
        {"FloatReplacesInt",
         [] {
             P::SetInt("k", 5);
             P::SetFloat("k", 5.0f);
         },
         {{"k", 5.0f}}},
        {"IntReplacesFloat",
         [] {
             // The int must replace the float completely, leaving no 2.5 behind for GetFloat.
             P::SetFloat("k", 2.5f);
             P::SetInt("k", 2);
         },
         {{"k", 2}}},
        {"Delete",
         [] {
             P::SetInt("k", 1);
             P::DeleteKey("k");
         },
         {}},
        {"DeleteAbsent", [] { P::DeleteKey("k"); }, {}},
        {"DeleteLeavesOthers",
         [] {
             P::SetInt("k", 1);
             P::SetString("other", "x");
             P::DeleteKey("other");
         },
         {{"k", 1}}},
        {"WriteAfterDelete",
         [] {
             P::SetString("k", "old");
             P::DeleteKey("k");
             P::SetFloat("k", 1.5f);
         },
         {{"k", 1.5f}}},
        {"DeleteAll",
         [] {
             P::SetInt("k", 1);
             P::SetString("other", "x");
             P::DeleteAll();
         },
         {}},
        {"WriteAfterDeleteAll",
         [] {
             // The later write reuses a key that was just cleared, so a deletion applied late or
             // twice would remove the new value.
             P::SetInt("k", 1);
             P::SetString("other", "x");
             P::DeleteAll();
             P::SetInt("other", 3);
         },
         {{"other", 3}}},
    };
    return cases;
}

// Compares bits, so 0.0 and -0.0 differ. NaN is the exception: any two NaNs match, whatever their
// bits, because NaN is unequal even to itself.
bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Every read of every watched key, with the built-in and with explicit defaults, follows from
// what the key is expected to hold.
void ExpectState(const std::map<std::string, PrefValue>& expected, const std::string& when) {
    // These defaults differ from the built-in ones and from the values the cases store, so a
    // returned default cannot pass for a stored value.
    const int intDefault = -7;
    const float floatDefault = 2.25f;
    const std::string textDefault = "default";
    for (const std::string& key : kWatched) {
        SCOPED_TRACE(when + ", key '" + key + "'");
        auto it = expected.find(key);
        const PrefValue* held = it == expected.end() ? nullptr : &it->second;
        // At most one of the three pointers is set, as the variant holds one type. With the int 5
        // held, i is set and the float and text reads below must all give defaults.
        const int* i = held ? std::get_if<int>(held) : nullptr;
        const float* f = held ? std::get_if<float>(held) : nullptr;
        const std::string* s = held ? std::get_if<std::string>(held) : nullptr;

        // Presence is separate from value: a stored 0 or empty text still counts as a key.
        EXPECT_EQ(PlayerPrefs::HasKey(key), held != nullptr);
        EXPECT_EQ(PlayerPrefs::GetInt(key), i ? *i : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(key, intDefault), i ? *i : intDefault);
        EXPECT_PRED2(SameFloat, PlayerPrefs::GetFloat(key), f ? *f : 0.0f);
        EXPECT_PRED2(SameFloat, PlayerPrefs::GetFloat(key, floatDefault), f ? *f : floatDefault);
        EXPECT_EQ(PlayerPrefs::GetString(key), s ? *s : "");
        EXPECT_EQ(PlayerPrefs::GetString(key, textDefault), s ? *s : textDefault);
    }
}

// Runs each case twice, once against a file and once with the store never opened.
class PrefsStateTest : public PrefsFixture,
                       public ::testing::WithParamInterface<std::tuple<StateCase, Mode>> {};

TEST_P(PrefsStateTest, ReadsFollowWrites) {
    const auto& [c, mode] = GetParam();
    if (mode == Mode::Disk) {
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
    } else {
        ::testing::internal::CaptureStderr();  // the memory-only warning
    }
    c.act();
    ExpectState(c.expected, "after the writes");
    if (mode == Mode::MemoryOnly) {
        ::testing::internal::GetCapturedStderr();
        // Writes made without Open must leave nothing on disk.
        EXPECT_FALSE(fs::exists(dir_ / "prefs.db"));
        return;
    }
    PlayerPrefs::Close();
    // After closing, the earlier values must be gone from memory, or the reads after reopening
    // would prove nothing about the file.
    ExpectState({}, "closed");
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    ExpectState(c.expected, "reopened");
    EXPECT_EQ(IntegrityOf(dir_ / "prefs.db"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsStateTest,
                         ::testing::Combine(::testing::ValuesIn(StateCases()),
                                            ::testing::Values(Mode::Disk, Mode::MemoryOnly)),
                         [](const auto& info) {
                             // Gives names such as "IntOverwritten_Disk".
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Mode::Disk ? "_Disk" : "_Memory");
                         });

// --- Keys and texts are bound as parameters, never spliced into SQL. ------------------------

TEST_F(PrefsFixture, OddKeysAndTextsAreStoredVerbatim) {
    // Covers quotes, SQL fragments, placeholder marks, non-ASCII text, the empty key, control
    // characters and a long key. The NUL entry needs its length of 10 (3 + 1 + 6), since without
    // it the string would end at "nul".
    const std::vector<std::string> odd = {
        "it's",
        "\"double\" quoted",
        "x'); DROP TABLE prefs; --",
        "'; DELETE FROM prefs WHERE '1'='1",
        "?1 :name @v $x %s",
        "ключ 🚚 ü",
        "",
        " leading and trailing ",
        "tab\tnew\nline\\back",
        std::string("nul\0inside", 10),
        std::string(1000, 'k'),
    };
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    for (const std::string& key : odd) PlayerPrefs::SetString(key, "value of " + key);
    PlayerPrefs::Close();

    std::set<std::pair<std::string, std::string>> expected;
    for (const std::string& key : odd) expected.emplace(key, "value of " + key);
    auto rows = QueryFile(dir_ / "prefs.db", "SELECT key, value FROM prefs");
    // A set ignores row order but also hides repeated rows, so the row count is compared as well.
    EXPECT_EQ(std::set(rows.begin(), rows.end()), expected);
    EXPECT_EQ(rows.size(), odd.size());

    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    for (const std::string& key : odd) {
        SCOPED_TRACE("key '" + key + "'");
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetString(key, "absent"), "value of " + key);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));  // the part before the NUL is another key
}

// --- Opening, closing, memory-only mode. -----------------------------------------------------

TEST_F(PrefsFixture, OpenCreatesTheFolderAndReportsThePath) {
    // Two missing levels, so creating only the last folder would fail.
    const fs::path nested = dir_ / "a" / "b";
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::DatabasePath(), fs::path());
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::DatabasePath(), nested / "prefs.db");
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.db"));
    // The journal mode is stored in the file, so a separate connection can see it.
    EXPECT_EQ(QueryFile(nested / "prefs.db", "PRAGMA journal_mode").at(0).first, "wal");
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::DatabasePath(), fs::path());
}

TEST_F(PrefsFixture, OpenSwitchesToAnotherFolder) {
    const fs::path first = dir_ / "first", second = dir_ / "second";
    ASSERT_TRUE(PlayerPrefs::Open(first));
    PlayerPrefs::SetInt("where", 1);
    // Called without Close: opening another folder has to let go of the first by itself.
    ASSERT_TRUE(PlayerPrefs::Open(second));
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    ASSERT_TRUE(PlayerPrefs::Open(first));
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

TEST_F(PrefsFixture, OpenFailsClearlyWhenTheFolderCannotBeMade) {
    const fs::path blocker = dir_ / "file";
    // A plain file where a parent folder is needed makes the creation fail even for root, which
    // permission bits would not.
    std::ofstream(blocker) << "not a folder";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PlayerPrefs::Open(blocker / "data"));
    std::string log = ::testing::internal::GetCapturedStderr();
    // The message has to name both the subsystem and the folder, so a reader of the log can tell
    // what failed.
    EXPECT_NE(log.find("error: PlayerPrefs:"), std::string::npos) << log;
    EXPECT_NE(log.find((blocker / "data").string()), std::string::npos) << log;
    EXPECT_FALSE(PlayerPrefs::IsOpen());
}

TEST_F(PrefsFixture, OpenFailsClearlyWhenTheFileCannotBeOpened) {
    fs::create_directories(dir_ / "prefs.db");  // a folder where the file should be
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PlayerPrefs::Open(dir_));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot open " + (dir_ / "prefs.db").string()), std::string::npos) << log;
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(CorruptCopies(dir_).empty());  // not mistaken for a damaged file
}

TEST_F(PrefsFixture, MemoryOnlyWarnsOnceAndOpenStartsFromTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetInt("saved", 1);
    PlayerPrefs::Close();

    ::testing::internal::CaptureStderr();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetFloat("c", 1.5f);
    std::string log = ::testing::internal::GetCapturedStderr();
    // Three writes but a single line: only the first one warns.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("warning: PlayerPrefs: store not open"), std::string::npos) << log;
    EXPECT_FALSE(PlayerPrefs::HasKey("saved"));  // closed: the file is not read

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    log = ::testing::internal::GetCapturedStderr();
    // The count covers a, b and c. They are dropped, not merged into the file, as the reads below
    // confirm.
    EXPECT_NE(log.find("3 value(s) written before Open"), std::string::npos) << log;
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

// --- A damaged file is moved aside and the game starts with an empty store. -----------------

struct Damage {
    const char* name;
    // Receives a closed file that has just passed the integrity check, so any damage found later
    // comes from here.
    std::function<void(const fs::path& file)> apply;
};

void Overwrite(const fs::path& file, std::streamoff offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing bytes; writing alone would empty the
    // file first.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts the most significant byte first, as the SQLite header does: the bytes 0x10 0x00 give 16 *
// 256 + 0 = 4096.
std::uint32_t BigEndianAt(const fs::path& file, std::streamoff offset, int bytes) {
    std::ifstream f(file, std::ios::binary);
    f.seekg(offset);
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(f.get());
    return v;
}

// Fills one page (numbered from 1, as in the file header) with garbage.
void GarblePage(const fs::path& file, std::uint32_t page) {
    // Page 1 carries the file header and the schema. The check also stops a free-list head of 0,
    // which means that the list is empty and the case would damage nothing.
    ASSERT_GT(page, 1u);
    // The SQLite header keeps the page size in two bytes at offset 16.
    const std::uint32_t pageSize = BigEndianAt(file, 16, 2);
    // With 4096-byte pages, page 3 starts at 2 * 4096 = 8192.
    Overwrite(file, std::streamoff(page - 1) * pageSize, std::string(pageSize, '\xAB'));
}

class PrefsDamageTest : public PrefsFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    // Rows over several pages, and emptied pages on the free list.
    for (int i = 0; i < 400; ++i) {
        PlayerPrefs::SetString("junk_" + std::to_string(i), std::string(100, 'j'));
        PlayerPrefs::SetString("key_" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    for (int i = 0; i < 400; ++i) PlayerPrefs::DeleteKey("junk_" + std::to_string(i));
    // Closing the last connection folds the write-ahead log into the main file. The damage then
    // hits the full data, and no log is left that could cover it up.
    PlayerPrefs::Close();
    const fs::path file = dir_ / "prefs.db";
    ASSERT_EQ(IntegrityOf(file), "ok");
    GetParam().apply(file);
    std::ifstream in(file, std::ios::binary);
    // Kept to prove later that the copy set aside is the damaged file byte for byte, not a
    // repaired version.
    const std::string damaged((std::istreambuf_iterator<char>(in)), {});

    ::testing::internal::CaptureStderr();
    // Damage is not a failed open: the call succeeds with a new store and only the log tells of
    // it.
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(file.string() + " is damaged"), std::string::npos) << log;

    auto copies = CorruptCopies(dir_);
    ASSERT_EQ(copies.size(), 1u) << log;
    std::ifstream kept(copies[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), damaged);

    // This key was in the old file, so finding it would mean that the damaged data was still in
    // use.
    EXPECT_FALSE(PlayerPrefs::HasKey("key_399"));
    // Writing, closing and reopening shows that the replacement is a working file and not only an
    // empty one in memory.
    PlayerPrefs::SetInt("after", 9);
    PlayerPrefs::Close();
    EXPECT_EQ(IntegrityOf(file), "ok");
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamageTest,
    ::testing::Values(
        Damage{"NotADatabase",
               [](const fs::path& file) {
                   std::ofstream(file, std::ios::trunc) << std::string(8192, 'x');
               }},
        Damage{"GarbledTableRoot",
               [](const fs::path& file) {
                   // The root page is looked up because its number depends on the order in which
                   // the tables were created.
                   auto rows = QueryFile(file,
                                         "SELECT rootpage FROM sqlite_schema "
                                         "WHERE name = 'prefs'");
                   ASSERT_EQ(rows.size(), 1u);
                   GarblePage(file, static_cast<std::uint32_t>(std::stoul(rows[0].first)));
               }},
        // Reading every row still works; only the integrity check sees this one.
        Damage{"GarbledFreeList",
               [](const fs::path& file) { GarblePage(file, BigEndianAt(file, 32, 4)); }},
        Damage{"TruncatedFile",
               [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Killing the process mid-write loses no acknowledged write and damages nothing. ----------

std::string StormKey(int round, std::uint32_t i) {
    return "r" + std::to_string(round) + "_key_" + std::to_string(i);
}
std::string LastKey(int round) {
    return "r" + std::to_string(round) + "_last";
}

// The child: writes until killed, acknowledging each step on the pipe only after both calls
// have returned. Never returns into the test framework.
[[noreturn]] void Storm(const fs::path& dir, PrefsSync sync, int round, int ackFd) {
    // Uses _exit so that the forked copy skips exit handlers and buffered output belonging to the
    // parent. The codes 3, 4 and 5 appear in the parent's failure message and tell which step
    // ended the child.
    if (!PlayerPrefs::Open(dir, sync)) _exit(3);
    for (std::uint32_t i = 0; i < 10'000'000; ++i) {
        // The order int, text, acknowledgement is what the parent's checks rest on: an
        // acknowledged step has both writes behind it, and a step's text is never written before
        // its int.
        PlayerPrefs::SetInt(StormKey(round, i), static_cast<int>(i));
        PlayerPrefs::SetString(LastKey(round), std::to_string(i));
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(5);  // the parent should have killed us long before
}

// Returns the last acknowledged step, or -1 if none.
long long RunAndKill(const fs::path& dir, PrefsSync sync, int round, std::uint32_t killAfter) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return -1;
    }
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return -1;
    }
    if (child == 0) {
        close(fds[0]);
        Storm(dir, sync, round, fds[1]);
    }
    // The parent must drop its own write end. While it is open, read would keep waiting after the
    // child's death instead of returning 0.
    close(fds[1]);

    long long last = -1;
    bool killed = false;
    std::string pending;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        // A signal interrupted the read; the pipe is still good, so try again.
        if (n < 0) continue;
        pending.append(buffer, static_cast<size_t>(n));
        // A read may end inside a number. With 10 bytes pending, 8 are decoded and 2 wait for the
        // next read.
        size_t whole = pending.size() / sizeof(std::uint32_t) * sizeof(std::uint32_t);
        for (size_t at = 0; at < whole; at += sizeof(std::uint32_t)) {
            std::uint32_t i;
            std::memcpy(&i, pending.data() + at, sizeof i);
            // Steps start at 0 and last at -1, so the first acknowledgement fits the same rule as
            // the others.
            EXPECT_EQ(static_cast<long long>(i), last + 1) << "acks out of order";
            last = i;
        }
        pending.erase(0, whole);
        // Acks still in the pipe after the kill are read too: they were acknowledged.
        if (!killed && last + 1 >= static_cast<long long>(killAfter)) {
            // With killAfter 500, this happens once step 499 has been read. The child keeps
            // running until the signal arrives, so the final count is often higher.
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended by itself was not interrupted while writing, so its round would test
    // nothing.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer was not killed mid-storm (exit status "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    // Leftover bytes would mean an acknowledgement cut in half.
    EXPECT_TRUE(pending.empty());
    return last;
}

class PrefsCrashTest : public PrefsFixture, public ::testing::WithParamInterface<PrefsSync> {};

TEST_P(PrefsCrashTest, KilledWriterLosesNoAcknowledgedWrite) {
    const PrefsSync sync = GetParam();
    const fs::path file = dir_ / "prefs.db";
    std::vector<long long> acked;  // per round; every round writes into the same file
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayerPrefs::Close();  // no connection may cross the fork
        // Moves the kill to a different point each round: after 500, 637, 774, 911 and 1048 steps.
        const std::uint32_t killAfter = 500 + 137 * static_cast<std::uint32_t>(round);
        acked.push_back(RunAndKill(dir_, sync, round, killAfter));
        ASSERT_GE(acked.back() + 1, static_cast<long long>(killAfter));

        // This direct connection is the first to use the file after the kill, so SQLite recovers
        // the write-ahead log here, before PlayerPrefs opens it.
        EXPECT_EQ(IntegrityOf(file), "ok");
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(PlayerPrefs::Open(dir_, sync));
        std::string log = ::testing::internal::GetCapturedStderr();
        // A killed writer is an ordinary event for the store: reopening must not warn or set a
        // file aside.
        EXPECT_EQ(log, "");
        EXPECT_TRUE(CorruptCopies(dir_).empty());

        // Earlier rounds are read again as well, since a later kill must not harm data that had
        // already survived one.
        for (int r = 0; r <= round; ++r) {
            const long long last = acked[static_cast<size_t>(r)];
            int missing = 0;
            for (long long i = 0; i <= last; ++i) {
                const std::string key = StormKey(r, static_cast<std::uint32_t>(i));
                // The default -1 is not a valid step, so an absent key counts as a mismatch. Only
                // the first three are printed, while the counter goes on for the total.
                if (PlayerPrefs::GetInt(key, -1) != i && ++missing <= 3) {
                    ADD_FAILURE() << "round " << r << ": acknowledged " << key << " = " << i
                                  << " reads " << PlayerPrefs::GetInt(key, -1);
                }
            }
            EXPECT_EQ(missing, 0) << "round " << r << ", " << last + 1 << " acknowledged";
            // The write in flight at the kill may or may not have landed; nothing beyond it.
            EXPECT_FALSE(PlayerPrefs::HasKey(StormKey(r, static_cast<std::uint32_t>(last + 2))));
            const std::string lastText = PlayerPrefs::GetString(LastKey(r));
            // The child may have stored the text of the next step and died before acknowledging
            // it, so two values are acceptable here.
            const bool inFlightLanded = lastText == std::to_string(last + 1);
            EXPECT_TRUE(lastText == std::to_string(last) || inFlightLanded)
                << "round " << r << ": last text '" << lastText << "', acknowledged " << last;
            // Writes land in order: the text of step n+1 implies its int.
            if (inFlightLanded) {
                EXPECT_TRUE(PlayerPrefs::HasKey(StormKey(r, static_cast<std::uint32_t>(last + 1))));
            }
        }
    }
}

// The kill ends the process, not the operating system, so data already handed to the kernel
// survives. Both sync levels must therefore pass the same checks.
INSTANTIATE_TEST_SUITE_P(Sync, PrefsCrashTest,
                         ::testing::Values(PrefsSync::Normal, PrefsSync::Full),
                         [](const auto& info) {
                             return std::string(info.param == PrefsSync::Full ? "Full" : "Normal");
                         });

}  // namespace
}  // namespace quill
