// The version document's records and the app version text, without a network.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "game/social/MDownload.h"

namespace quill::test {
namespace {

// An empty expected value means the text is refused. "1e3" and "1.2 " show that the whole text
// must be digits with at most one point: no exponent, no trailing space.
TEST(MDownload, AppVersionIsAPlainDecimalNumber) {
    const struct {
        std::string text;
        std::optional<double> version;
    } rows[] = {{"1.5", 1.5},  {"2", 2.0},  {"0.10", 0.1},  {"10.25", 10.25},
                {"1.0.0", {}}, {"", {}},    {"v1.2", {}},   {"1.2 ", {}},
                {"1e3", {}},   {"1,5", {}}, {"1.2beta", {}}};
    for (const auto& r : rows) EXPECT_EQ(MDownload::ParseVersion(r.text), r.version) << r.text;
}

// Both sides are compared as numbers, so "1.20" equals 1.2 and "2" equals 2.0.
TEST(MDownload, SameTextsCompareEqualDifferentOnesDo) {
    const struct {
        std::string app, document;
        bool equal;
    } rows[] = {{"1.2", "1.2", true},
                {"1.3", "1.2", false},
                {"1.20", "1.2", true},
                {"2", "2.0", true},
                {"1.21", "1.2", false}};
    for (const auto& r : rows) {
        // The version goes into the document without quotes, as a JSON number; with quotes it
        // would be refused as not a number.
        const auto doc = MDownload::Parse(R"({"MPlatform": [{"version": )" + r.document + "}]}");
        // Every app text in the rows is a plain decimal, so the optional holds a value when it is
        // dereferenced. The doubles are compared exactly, which requires both parsers to give the
        // same value for the same number.
        EXPECT_EQ(*MDownload::ParseVersion(r.app) == doc.MPlatform.at(0).version, r.equal)
            << r.app << " vs " << r.document;
    }
}

// Unknown members such as "extra" are skipped, and absent ones keep their defaults: an empty name
// and version 0. The empty entry still counts, which gives three.
TEST(MDownload, DocumentFillsByMemberName) {
    const auto root = MDownload::Parse(
        R"({"MPlatform": [{"platformname": "Android", "version": 1.2, "extra": 1},
                          {"version": 3}, {}], "other": true})");
    ASSERT_EQ(root.MPlatform.size(), 3u);
    EXPECT_EQ(root.MPlatform[0].platformname, "Android");
    EXPECT_DOUBLE_EQ(root.MPlatform[0].version, 1.2);
    EXPECT_EQ(root.MPlatform[1].platformname, "");
    EXPECT_DOUBLE_EQ(root.MPlatform[1].version, 3);
    EXPECT_DOUBLE_EQ(root.MPlatform[2].version, 0);
    // A missing list and a null list both read as an empty one, not as an error.
    EXPECT_TRUE(MDownload::Parse("{}").MPlatform.empty());
    EXPECT_TRUE(MDownload::Parse(R"({"MPlatform": null})").MPlatform.empty());
}

// The message has to lead to the faulty place, index included: with a good entry 0 and a bad entry
// 1 it must say MPlatform[1].
TEST(MDownload, MalformedDocumentsNameWhatIsWrong) {
    const struct {
        std::string text, named;
    } rows[] = {
        {"", "not a JSON object"},
        {"[1]", "not a JSON object"},
        {R"({"MPlatform": {}})", "MPlatform is not a list"},
        {R"({"MPlatform": [5]})", "MPlatform[0] is not an object"},
        {R"({"MPlatform": [{"version": 1}, {"version": "1.2"}]})",
         "MPlatform[1].version is not a number"},
        {R"({"MPlatform": [{"platformname": 7}]})", "MPlatform[0].platformname is not a text"}};
    for (const auto& r : rows) {
        try {
            MDownload::Parse(r.text);
            // Reached only when Parse returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no error for " << r.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
        }
    }
}

// The platform name is compared with its case: "Android" gives 0, while "android" falls to 1 like
// any other name.
TEST(MDownload, AndroidReadsEntryZeroEveryOtherPlatformEntryOne) {
    const struct {
        std::string platform;
        size_t entry;
    } rows[] = {{"Android", 0}, {"LinuxPlayer", 1}, {"IPhonePlayer", 1}, {"android", 1}};
    for (const auto& r : rows) EXPECT_EQ(MDownload::EntryIndexFor(r.platform), r.entry);
}

}  // namespace
}  // namespace quill::test
