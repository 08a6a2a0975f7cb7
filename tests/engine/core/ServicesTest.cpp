/*
 * Checks the static services of the engine: where log lines go, seeded random numbers, and the
 * device id, URL opening and language lookup. The state behind them is shared by the whole
 * process, so the log tests put the switch and output back after use. Callbacks given to a service
 * capture locals by reference and are taken out again before those locals go away.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace quill::test {
namespace {

TEST(Debug, CaptureSeesEveryLineWhileTheSwitchIsOff) {
    std::vector<std::string> seen, printed;
    // The capture and the output are separate listeners: "two", logged with the switch off,
    // reaches only the capture, while "four", logged after the capture is removed, reaches only
    // the output.
    int cap = Debug::AddCapture([&](LogLevel, const std::string& m) { seen.push_back(m); });
    Debug::SetOutput([&](LogLevel, const std::string& m) { printed.push_back(m); });
    Debug::Log("one");
    Debug::SetLogEnabled(false);
    Debug::Log("two");
    Debug::LogError("three");
    Debug::SetLogEnabled(true);
    Debug::RemoveCapture(cap);
    Debug::Log("four");
    Debug::SetOutput(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(printed, (std::vector<std::string>{"one", "three", "four"}));
}

// Which lines reach the output and the log file, by switch, quiet and level.
TEST(Debug, WarningsAndErrorsAreNeverSilencedByTheSwitch) {
    // The first three fields are the input; printed and filed are what should come of it.
    struct Row {
        bool enabled, quiet;
        LogLevel level;
        bool printed, filed;
    };
    // The switch drops Info from both places. Quiet holds Info and Warning back from the output
    // but still files them, and an Error gets through both settings.
    const Row rows[] = {
        {true, false, LogLevel::Info, true, true},     {false, false, LogLevel::Info, false, false},
        {false, false, LogLevel::Warning, true, true}, {false, false, LogLevel::Error, true, true},
        {true, true, LogLevel::Info, false, true},     {true, true, LogLevel::Warning, false, true},
        {false, true, LogLevel::Warning, false, true}, {false, true, LogLevel::Error, true, true},
    };
    const auto file = std::filesystem::path(::testing::TempDir()) / "debug-levels.log";
    for (const Row& r : rows) {
        // Starting without a file means the first line read back can only be this row's, even if
        // logging appends.
        std::filesystem::remove(file);
        ASSERT_TRUE(Debug::SetLogFile(file));
        std::vector<std::string> printed;
        Debug::SetOutput([&](LogLevel, const std::string& m) { printed.push_back(m); });
        Debug::SetLogEnabled(r.enabled);
        Debug::SetQuiet(r.quiet);
        Debug::Write(r.level, "line");
        Debug::SetLogEnabled(true);
        Debug::SetQuiet(false);
        Debug::SetOutput(nullptr);
        Debug::SetLogFile("");
        std::ifstream in(file);
        std::string filed;
        std::getline(in, filed);
        SCOPED_TRACE(std::to_string(r.enabled) + std::to_string(r.quiet) + filed);
        EXPECT_EQ(printed.size(), r.printed ? 1u : 0u);
        // Only the end is compared, which leaves room for a prefix before the text. When nothing
        // was filed, getline leaves the string empty and this is false.
        EXPECT_EQ(filed.ends_with("line"), r.filed);
    }
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    // Integer and float draws are mixed, so the seed has to fix both overloads and their
    // interleaving.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i)
            v.push_back(float(Random::Range(0, 10)) + Random::Range(0.0f, 1.0f));
        return v;
    };
    Random::InitState(42);
    auto a = draw();
    Random::InitState(42);
    EXPECT_EQ(a, draw());
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        int r = Random::Range(3, 5);
        // The integer range leaves out its upper bound, so 5 must not turn up; the float range
        // below may touch both ends.
        EXPECT_TRUE(r == 3 || r == 4) << r;
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Application, DeviceIdIsStablePerDataFolderAndUrlsAreRecorded) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/quill-app-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    Application::SetPersistentDataPath(dir / "a");
    std::string id = Application::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    Application::SetPersistentDataPath(dir / "a");  // as after a restart
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
    // The id belongs to the folder: the same path gave the same id again, and a new path must give
    // another.
    Application::SetPersistentDataPath(dir / "b");
    EXPECT_NE(Application::deviceUniqueIdentifier(), id);

    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    Application::OpenURL("market://details?id=com.example");
    Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example"}));
    // The record is kept apart from the opener and still holds the URL after the opener is
    // cleared.
    EXPECT_EQ(Application::openedUrls().back(), "market://details?id=com.example");
    std::filesystem::remove_all(dir);
}

TEST(Application, SystemLanguageFromTheLocale) {
    const char* old = std::getenv("LANG");
    // Copied at once, because a later setenv or unsetenv can invalidate the pointer getenv
    // returned.
    std::string saved = old ? old : "";
    const char* oldAll = std::getenv("LC_ALL");
    std::string savedAll = oldAll ? oldAll : "";
    // Both variables outrank LANG in the usual locale lookup, so either would hide the values
    // tried below.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // The code is the part before the underscore or the at sign, so "pt_BR@x" gives "pt"; the "C"
    // locale names no language and falls back to "en".
    struct Case {
        const char* lang;
        const char* code;
    } cases[] = {{"de_DE.UTF-8", "de"}, {"fr", "fr"}, {"C", "en"}, {"", "en"}, {"pt_BR@x", "pt"}};
    for (auto& c : cases) {
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Application::systemLanguage(), c.code) << c.lang;
    }
    // The old pointer is now used only as a flag that tells a variable that was unset from one
    // that was set.
    if (old)
        setenv("LANG", saved.c_str(), 1);
    else
        unsetenv("LANG");
    if (oldAll) setenv("LC_ALL", savedAll.c_str(), 1);
}

}  // namespace
}  // namespace quill::test
