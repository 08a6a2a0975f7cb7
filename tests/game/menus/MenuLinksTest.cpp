// The menu addresses asset: the shipped one, and broken ones named by file and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "game/session/MenuLinks.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

// Loads the addresses asset once as shipped and then from a temporary content folder holding a
// broken version. The broken cases write Links.json, or leave it out, and expect a ContentError
// whose text names the file and the faulty part. The content root and the resource cache are
// shared by the whole process, so the fixture swaps them before a case and puts them back
// afterwards.
TEST(MenuLinksShipped, HasBothAddresses) {
    const MenuLinks links = MenuLinks::Load();
    EXPECT_FALSE(links.moreAppsLink.empty());
    EXPECT_FALSE(links.privacyPolicyLink.empty());
    // Get must agree with a fresh Load, so callers may use either one.
    EXPECT_EQ(MenuLinks::Get().moreAppsLink, links.moreAppsLink);
    EXPECT_EQ(MenuLinks::Get().privacyPolicyLink, links.privacyPolicyLink);
}

struct BrokenCase {
    const char* name;
    const char* text;  // nullptr: no file at all
    // A part of the error text that must appear, with quotes included where it names a field.
    const char* mentions;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}
// The column in the second case can be counted: the cut-off text has 17 characters, so the parser
// meets the end of the input at column 18. The last two cases are valid JSON objects whose field
// is present but unusable; an empty address and a number are both refused, not taken over or
// converted.
const BrokenCase kBroken[] = {
    {"Missing", nullptr, "missing"},
    {"NotJson", "{\"moreAppsLink\": ", "not valid JSON: line 1, column 18"},
    {"AList", "[\"https://a\", \"https://b\"]", "not a JSON object"},
    {"NoMoreApps", "{\"privacyPolicyLink\": \"https://p\"}", "\"moreAppsLink\""},
    {"EmptyPrivacy", "{\"moreAppsLink\": \"https://m\", \"privacyPolicyLink\": \"\"}",
     "\"privacyPolicyLink\""},
    {"NumberForAddress", "{\"moreAppsLink\": 7, \"privacyPolicyLink\": \"https://p\"}",
     "\"moreAppsLink\""},
};

class MenuLinksBroken : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        // The real root has to be saved before it is replaced, or TearDown could not restore it.
        shipped_ = ContentLoader::ContentRoot();
        // The case's name gives it a folder of its own, and removing that first clears what an
        // interrupted run may have left.
        root_ = fs::temp_directory_path() / ("menulinks-" + std::string(GetParam().name));
        fs::remove_all(root_);
        fs::create_directories(root_ / "resources");
        ContentLoader::SetContentRoot(root_);
        // Clearing the cache makes the next load read from the new root. TearDown does the same,
        // so nothing from the broken folder reaches later tests.
        Resources::Clear();
    }
    void TearDown() override {
        ContentLoader::SetContentRoot(shipped_);
        Resources::Clear();
        fs::remove_all(root_);
    }
    fs::path shipped_, root_;
};

TEST_P(MenuLinksBroken, IsAContentErrorNamingTheFileAndField) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load reads it. In the "Missing" case nothing is written.
    if (GetParam().text) std::ofstream(root_ / "resources" / "Links.json") << GetParam().text;
    try {
        MenuLinks::Load("Links");
        // Reached only if the broken asset was accepted. An exception of another type is not
        // caught here and fails the test as well.
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        // The message gives the path as seen from the content folder, not the temporary folder it
        // was really read from.
        EXPECT_NE(what.find("content/resources/Links.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().mentions), std::string::npos) << what;
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, MenuLinksBroken, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
