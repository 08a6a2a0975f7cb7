/*
 * Checks how "name:value" answers become a bounded, ordered store of pairs that is written to
 * Funnel.json at each new pair. ParseFunnel appends a pair it doesn't know, GetValue reads the
 * newest entry of a name, and LoadFunnel replaces the store in memory with what the file holds.
 * The store is static, so the fixture points the data path at a fresh folder before loading it.
 * The tests then compare memory with the file, and follow the store through its bound, a reload, a
 * folder that can't be written and broken files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Application.h"
#include "kit/analytics/VornixFunnel.h"

namespace quill::test {
namespace {

// Gives each test its own temporary data folder and, through it, its own empty store.
class FunnelTest : public ::testing::Test {
protected:
    // The path must be set before Initialize, which loads from it; the other way round, the store
    // would start with the pairs of whatever folder was set before.
    void SetUp() override {
        saved_ = Application::persistentDataPath();
        Application::SetPersistentDataPath(dir_.path());
        VornixFunnel::Initialize();
    }
    // The path is static too, so it goes back to its former value before the temporary folder
    // disappears with the fixture.
    void TearDown() override { Application::SetPersistentDataPath(saved_); }

    std::filesystem::path File() const { return dir_.path() / "Funnel.json"; }

    TempDir dir_;
    std::filesystem::path saved_;
};

// ---- answers in order, and what the store and GetValue make of them ----

struct ParseCase {
    // `answers` are parsed in order. `stored` is the exact list expected afterwards, older values
    // included, while `values` holds what a reader gets for a name.
    const char* name;
    std::vector<std::string> answers;
    std::vector<FunnelVar> stored;
    std::vector<std::pair<std::string, std::string>> values;  // GetValue(name) == value
};
// Makes GoogleTest print the case by its name, since these names contain spaces and are not used
// as test names.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class FunnelParse : public FunnelTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(FunnelParse, StoresNewPairsAndTheLastValueWins) {
    for (const std::string& a : GetParam().answers) VornixFunnel::ParseFunnel(a);
    // The comparison covers the order as well, because the position decides which value of a name
    // is the newest.
    EXPECT_EQ(VornixFunnel::data().funnelVars, GetParam().stored);
    for (const auto& [name, value] : GetParam().values)
        EXPECT_EQ(VornixFunnel::GetValue(name), value) << name;
    // Whatever was stored is on disk already.
    EXPECT_EQ(VornixFunnel::FromJson(ReadFile(File())).funnelVars, GetParam().stored);
}

// A pair counts as known when name and value both match a stored entry, not just the latest. So
// for "rv:no", "rv:yes", "rv:no" the third answer matches the first entry and is not appended; the
// last entry for rv stays "yes", and that is read. Names are case-sensitive: with "a" stored, "A"
// still reads "null".
INSTANTIATE_TEST_SUITE_P(
    Answers, FunnelParse,
    ::testing::Values(
        ParseCase{"one pair", {"onboarding:B"}, {{"onboarding", "B", ""}}, {{"onboarding", "B"}}},
        ParseCase{"two identical answers store one entry",
                  {"onboarding:B", "onboarding:B"},
                  {{"onboarding", "B", ""}},
                  {{"onboarding", "B"}}},
        ParseCase{"same name, new value: a second entry, and the newer value is read",
                  {"onboarding:A", "onboarding:B"},
                  {{"onboarding", "A", ""}, {"onboarding", "B", ""}},
                  {{"onboarding", "B"}}},
        ParseCase{"an older value again adds nothing: the newest entry still wins",
                  {"rv:no", "rv:yes", "rv:no"},
                  {{"rv", "no", ""}, {"rv", "yes", ""}},
                  {{"rv", "yes"}}},
        ParseCase{"text after a second colon is ignored",
                  {"time:12:30"},
                  {{"time", "12", ""}},
                  {{"time", "12"}}},
        ParseCase{"empty name and empty value are still a pair",
                  {":", "x:"},
                  {{"", "", ""}, {"x", "", ""}},
                  {{"", ""}, {"x", ""}}},
        ParseCase{"names are kept apart; an unknown name reads \"null\"",
                  {"a:1", "b:2"},
                  {{"a", "1", ""}, {"b", "2", ""}},
                  {{"a", "1"}, {"b", "2"}, {"c", "null"}, {"A", "null"}}}));

// A server answering a new pair for every post must not grow the store without end.
TEST_F(FunnelTest, TheStoreIsBoundedAndDropsHiddenPairsFirst) {
    // A pair is hidden when a later entry has the same name, since GetValue can no longer return
    // it. Over the bound the oldest hidden pair goes first, and only when there is none does the
    // oldest visible pair go.
    const size_t max = VornixFunnel::kMaxPairs;
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::string firstKept;  // "name:value" of the oldest pair left
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<std::string> distinct, hidden, twice;
    // Two names too many and none of them hidden, so n0 and n1 are dropped and n2 becomes the
    // oldest.
    for (size_t i = 0; i < max + 2; ++i) distinct.push_back("n" + std::to_string(i) + ":v");
    // "ab" gets a newer value first, then as many distinct names as there is room for.
    hidden = {"ab:old", "keep:1", "ab:new"};
    // Fills up to max + 1 answers, which forces exactly one drop. "ab:old" is hidden by "ab:new"
    // and goes, so "keep:1" moves to the front although it is older than the pairs after it.
    for (size_t i = 0; hidden.size() < max + 1; ++i)
        hidden.push_back("m" + std::to_string(i) + ":v");
    // "x" hidden twice: both older values go, one at each new pair, then the oldest pairs.
    twice = {"x:1", "keep:1", "x:2", "x:3"};
    // max + 3 answers force three drops: "x:1", then "x:2", both hidden by "x:3", and then
    // "keep:1" as the oldest pair left. That puts "x:3" at the front.
    for (size_t i = 0; twice.size() < max + 3; ++i) twice.push_back("m" + std::to_string(i) + ":v");
    const Case cases[] = {
        {"only distinct names: the oldest go", distinct, "n2:v", {{"n0", "null"}, {"n2", "v"}}},
        {"a hidden older value goes before any visible pair",
         hidden,
         "keep:1",
         {{"ab", "new"}, {"keep", "1"}}},
        {"a value hidden twice goes before the oldest pair",
         twice,
         "x:3",
         {{"x", "3"}, {"keep", "null"}, {"m0", "v"}}},
    };
    for (const Case& c : cases) {
        VornixFunnel::LoadFunnel();
        std::filesystem::remove(File());
        // Loading with the file gone empties the store. If the file stayed, the pairs of the case
        // before would be loaded again and count towards the bound.
        VornixFunnel::LoadFunnel();
        for (const std::string& a : c.answers) VornixFunnel::ParseFunnel(a);
        const std::vector<FunnelVar>& vars = VornixFunnel::data().funnelVars;
        ASSERT_EQ(vars.size(), max) << c.what;
        EXPECT_EQ(vars.front().varName + ":" + vars.front().varValue, c.firstKept) << c.what;
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(VornixFunnel::GetValue(name), value) << c.what << ": " << name;
        // The drops must reach the file too, or the next load would bring the dropped pairs back.
        EXPECT_EQ(VornixFunnel::FromJson(ReadFile(File())).funnelVars, vars) << c.what;
    }
}

// A file from a run with a larger bound: the names are counted as loaded, so the next new pair
// drops what parsing would.
TEST_F(FunnelTest, AStoreLoadedOverTheBoundKeepsDroppingHiddenPairsFirst) {
    const size_t max = VornixFunnel::kMaxPairs;
    Funnel big;
    big.funnelVars.push_back({"first", "1", ""});
    big.funnelVars.push_back({"y", "old", ""});
    // Stops at max + 1 pairs, so max - 1 of them are m-names. The newer "y" added after the loop
    // makes it max + 2, two over the bound, and both are dropped on loading.
    for (size_t i = 0; big.funnelVars.size() < max + 1; ++i)
        big.funnelVars.push_back({"m" + std::to_string(i), "v", ""});
    big.funnelVars.push_back({"y", "new", ""});  // max + 2 pairs, one of them hidden
    WriteFile(File(), VornixFunnel::ToJson(big));
    VornixFunnel::LoadFunnel();
    // A reference to the live store, not a copy: the checks after the later ParseFunnel calls see
    // their changes through it.
    const std::vector<FunnelVar>& vars = VornixFunnel::data().funnelVars;
    ASSERT_EQ(vars.size(), max);
    EXPECT_EQ(vars.front().varName, "m0");  // "y:old" went first, then the oldest, "first"
    EXPECT_EQ(VornixFunnel::GetValue("y"), "new");
    // Appending makes max + 1 pairs. "y:new" is now hidden and is dropped from near the end, so
    // the front stays at "m0" and a single "y" is left.
    VornixFunnel::ParseFunnel("y:newer");  // hides "y:new", which goes
    ASSERT_EQ(vars.size(), max);
    EXPECT_EQ(vars.front().varName, "m0");
    EXPECT_EQ(std::count_if(vars.begin(), vars.end(),
                            [](const FunnelVar& v) { return v.varName == "y"; }),
              1);
    // No name occurs twice any more, so the oldest pair, "m0", makes room and "m1" is in front.
    VornixFunnel::ParseFunnel("z:1");  // nothing hidden: the oldest goes
    EXPECT_EQ(vars.front().varName, "m1");
    EXPECT_EQ(VornixFunnel::FromJson(ReadFile(File())).funnelVars, vars);
}

TEST_F(FunnelTest, AnswerWithoutColonThrowsAndStoresNothing) {
    VornixFunnel::ParseFunnel("kept:1");
    // The file's bytes are kept for comparison: a refused answer must neither add a pair nor
    // change what is on disk.
    const std::string before = ReadFile(File());
    // The colon is what makes an answer a pair. An empty text has none and is refused, whereas ":"
    // alone is accepted as an empty name with an empty value.
    for (const std::string answer : {"", "plain text", "onboarding-B", "\n"})
        EXPECT_THROW(VornixFunnel::ParseFunnel(answer), std::invalid_argument) << answer;
    EXPECT_EQ(VornixFunnel::data().funnelVars.size(), 1u);
    EXPECT_EQ(ReadFile(File()), before);
}

TEST_F(FunnelTest, EmptyStoreReadsNullAndWritesNoFile) {
    // An unknown name gives the text "null", not an empty string, which would be a valid stored
    // value. Neither loading an empty store nor reading from it creates the file.
    EXPECT_EQ(VornixFunnel::GetValue("anything"), "null");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// ---- Funnel.json ----

TEST_F(FunnelTest, FileIsCompactJsonOfTheStore) {
    VornixFunnel::ParseFunnel("onboarding:B");
    VornixFunnel::ParseFunnel("rv:yes");
    // Compared as text, so the member order, the absence of spaces and the empty "ts" members are
    // all part of the format.
    EXPECT_EQ(ReadFile(File()), R"({"funnelVars":[{"varName":"onboarding","varValue":"B","ts":""},)"
                                R"({"varName":"rv","varValue":"yes","ts":""}],"ts":""})");
}

TEST_F(FunnelTest, RoundTripThroughTheFileAcrossRuns) {
    VornixFunnel::ParseFunnel("onboarding:A");
    VornixFunnel::ParseFunnel("onboarding:B");
    // Holds a two-byte UTF-8 letter and double quotes, which JSON has to escape, so a fault in
    // writing or reading would change the pair.
    VornixFunnel::ParseFunnel("caf\xC3\xA9:\"quoted\"");
    // A copy, because a reference would follow the reload and be compared with itself.
    const Funnel before = VornixFunnel::data();
    // A later run starts from the file.
    VornixFunnel::LoadFunnel();
    EXPECT_EQ(VornixFunnel::data(), before);
    EXPECT_EQ(VornixFunnel::GetValue("onboarding"), "B");
    EXPECT_EQ(VornixFunnel::GetValue("caf\xC3\xA9"), "\"quoted\"");
    // A known pair from the file is not stored twice.
    VornixFunnel::ParseFunnel("onboarding:B");
    // The reload also has to restore what is known: the pair is recognised from the file and not
    // appended again.
    EXPECT_EQ(VornixFunnel::data(), before);
}

TEST_F(FunnelTest, SaveReplacesTheFileAndLeavesNoTempFile) {
    // The store starts from a file with one pair, so the save has to keep the loaded pair and add
    // the new one after it.
    WriteFile(File(), R"({"funnelVars":[{"varName":"old","varValue":"1","ts":""}],"ts":""})");
    VornixFunnel::LoadFunnel();
    VornixFunnel::ParseFunnel("new:2");
    EXPECT_EQ(VornixFunnel::FromJson(ReadFile(File())).funnelVars,
              (std::vector<FunnelVar>{{"old", "1", ""}, {"new", "2", ""}}));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(e.path().filename().string());
    // The folder must hold exactly this one entry, so a temporary file left behind by the save
    // would fail the check.
    EXPECT_EQ(names, std::vector<std::string>{"Funnel.json"});
}

TEST_F(FunnelTest, SaveIntoAFolderThatCannotBeWrittenThrowsNamingTheFile) {
    // A regular file stands where the folder should be, so no file can be created below it,
    // whatever rights the user running the tests has.
    const std::filesystem::path blocked = dir_.path() / "blocked";
    WriteFile(blocked, "a file where the data folder should be");
    Application::SetPersistentDataPath(blocked);
    VornixFunnel::LoadFunnel();
    try {
        // The error comes from the save that follows a new pair. The message must name the file,
        // so that a log shows what could not be written.
        VornixFunnel::ParseFunnel("a:1");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Funnel.json"), std::string::npos) << e.what();
    }
}

// A file content that cannot be read as a store, with the piece of text the log line must contain
// to point at the fault.
struct BrokenCase {
    const char* name;
    std::string text;
    std::string field;  // named in the error
};
// Lets a failing case be printed by its name, not by its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class FunnelBrokenFile : public FunnelTest, public ::testing::WithParamInterface<BrokenCase> {};

// A broken file is not fatal: loading logs one error that names the file and the faulty place, and
// goes on with an empty store.
TEST_P(FunnelBrokenFile, LogsFileAndFieldAndStartsEmpty) {
    WriteFile(File(), GetParam().text);
    // Created just before the load, so the single line expected below is the load's own.
    LogCapture log;
    VornixFunnel::LoadFunnel();
    EXPECT_TRUE(VornixFunnel::data().funnelVars.empty());
    ASSERT_EQ(log.lines().size(), 1u) << log.All();
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(File().string()), std::string::npos) << log.All();
    EXPECT_NE(log.lines()[0].text.find(GetParam().field), std::string::npos) << log.All();
    // The store works on: the next pair replaces the broken file.
    VornixFunnel::ParseFunnel("a:1");
    // The save writes the new pair alone; nothing of the broken text is kept.
    EXPECT_EQ(VornixFunnel::FromJson(ReadFile(File())).funnelVars,
              (std::vector<FunnelVar>{{"a", "1", ""}}));
}

// The first two cases fail as JSON, the others by their shape. List positions count from 0, so the
// number in the second entry is reported as 'funnelVars[1].varValue'. That entry spoils the whole
// file: the valid pair "a" before it is not kept either.
INSTANTIATE_TEST_SUITE_P(
    Files, FunnelBrokenFile,
    ::testing::Values(BrokenCase{"empty file", "", "not JSON"},
                      BrokenCase{"cut short", R"({"funnelVars":[{"varName":"a")", "not JSON"},
                      BrokenCase{"a list at the top", "[]", "not a JSON object"},
                      BrokenCase{"funnelVars not a list", R"({"funnelVars":{}})", "'funnelVars'"},
                      BrokenCase{"entry not an object", R"({"funnelVars":[3]})", "'funnelVars[0]'"},
                      BrokenCase{"value not a text",
                                 R"({"funnelVars":[{"varName":"a","varValue":"1"},)"
                                 R"({"varName":"b","varValue":2}]})",
                                 "'funnelVars[1].varValue'"}));

// A missing member is no error, unlike one of the wrong type: it reads as empty text and nothing
// is logged. The name "a" is therefore known, and its value reads "" instead of the "null" given
// for an unknown name.
TEST_F(FunnelTest, MissingMembersReadAsEmpty) {
    WriteFile(File(), R"({"funnelVars":[{"varName":"a"}]})");
    LogCapture log;
    VornixFunnel::LoadFunnel();
    EXPECT_TRUE(log.lines().empty()) << log.All();
    EXPECT_EQ(VornixFunnel::data().funnelVars, (std::vector<FunnelVar>{{"a", "", ""}}));
    EXPECT_EQ(VornixFunnel::GetValue("a"), "");
}

}  // namespace
}  // namespace quill::test
