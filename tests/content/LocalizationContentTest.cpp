// The shipped texts in every offered language: each key the content uses has a translation in
// every enabled language's table, each table holds every key of the source table, and the texts
// the game shows through code (objectives, rating messages) are texts of the source table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/ContentLoader.h"
#include "engine/store/PlayerPrefs.h"
#include "packages/localization/LocalizationManager.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

// Compares the texts and keys found in the shipped scenes and resources with the localization
// tables. Collect walks the JSON of each content file into one Uses value, and ShippedUses returns
// the result for the whole content. The first test looks those keys up through LocalizationManager
// in each enabled language, the second matches texts against the source table read straight from
// its file, and the third walks the JSON again for labels that have words but no key. The manager
// and PlayerPrefs hold process-wide state, so the fixture clears both around each test.
struct Uses {
    std::set<std::string> terms;    // Localize components' keys
    std::set<std::string> sources;  // texts code translates: objectives, rating messages
};

// Adds to `uses` without clearing it, so one value can gather many files, and the sets drop
// repeats. An object's "type" must be a string or absent, because json::value throws when the key
// holds another type.
void Collect(const nlohmann::json& node, Uses& uses) {
    if (node.is_object()) {
        if (node.value("type", "") == "Localize" && node.contains("fields"))
            uses.terms.insert(node["fields"].value("term", ""));
        // These names are matched in an object at any depth, whichever component it belongs to, so
        // a new component that reuses one of them is covered too. Empty texts have nothing to
        // translate and are skipped.
        for (const char* field : {"objective", "MessageTxt", "DescriptionTxt"})
            if (node.contains(field) && node[field].is_string() &&
                !node[field].get<std::string>().empty())
                uses.sources.insert(node[field].get<std::string>());
        // Descends into all members, including the "fields" just read, because the texts above sit
        // inside that nested object.
        for (const auto& [k, v] : node.items()) Collect(v, uses);
    } else if (node.is_array()) {
        for (const auto& v : node) Collect(v, uses);
    }
}

// A file that fails to parse is not skipped: the exception leaves this function and fails the
// calling test.
Uses ShippedUses() {
    Uses uses;
    for (const char* dir : {"scenes", "resources"})
        for (auto& e : fs::recursive_directory_iterator(ContentLoader::ContentRoot() / dir))
            if (e.is_regular_file() && e.path().extension() == ".json")
                Collect(ContentLoader::ParseFile(e.path()), uses);
    return uses;
}

class LocalizationContent : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        LocalizationManager::Reset();
    }
    void TearDown() override {
        LocalizationManager::Reset();
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(LocalizationContent, EveryKeyTheContentUsesIsTranslatedInEveryOfferedLanguage) {
    const Uses uses = ShippedUses();
    // The loops below would pass on an empty set, so a walk that finds hardly any keys has to fail
    // here.
    ASSERT_GT(uses.terms.size(), 50u) << "the shipped labels carry their keys";
    const auto source =
        ContentLoader::ParseFile(ContentLoader::ContentRoot() / "localization" /
                                 (std::string(LocalizationManager::kSourceLanguage) + ".json"));
    int offered = 0;
    for (const Language& lang : LocalizationManager::languages()) {
        if (!lang.enabled) continue;
        ++offered;
        SCOPED_TRACE(lang.code);
        // The selected language decides which table TryGet reads, so nothing after this line makes
        // sense if the switch fails.
        ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(lang.code));
        std::string out;
        for (const std::string& term : uses.terms)
            EXPECT_TRUE(LocalizationManager::TryGet(term, out)) << "no \"" << term << "\"";
        // Goes beyond the keys the content uses: a source key that is reached from code alone
        // needs a text in each offered language as well, and an empty one does not count.
        for (const auto& [key, text] : source.items()) {
            EXPECT_TRUE(LocalizationManager::TryGet(key, out)) << "no \"" << key << "\"";
            EXPECT_FALSE(out.empty()) << key;
        }
    }
    // Disabled languages are skipped above, so without this bound a list with none enabled would
    // pass.
    EXPECT_GE(offered, 6);
}

TEST_F(LocalizationContent, TextsTheCodeShowsAreSourceTexts) {
    const Uses uses = ShippedUses();
    ASSERT_FALSE(uses.sources.empty());
    std::set<std::string> fixed = uses.sources;
    // Set by the tutorial, the respawn counter and the fuel gauge.
    fixed.insert({"Drop it at Green Point", "Pick the trailer from Red Point", "RESPAWN", "Max",
                  "OBJECTIVE"});
    const auto source =
        ContentLoader::ParseFile(ContentLoader::ContentRoot() / "localization" /
                                 (std::string(LocalizationManager::kSourceLanguage) + ".json"));
    for (const std::string& text : fixed) {
        // The key is derived from the text, so changing a text in the content or code also changes
        // the key it is looked up by.
        const std::string key = LocalizationManager::KeyOf(text);
        // contains() has to come first, since operator[] on a const json must not be given a
        // missing key. The text must then match exactly, capitals and spaces included.
        EXPECT_TRUE(source.contains(key) && source[key] == text) << "not in the tables: " << text;
    }
}

// Labels with words that carry no key, as "file: object \"text\"". Language names are written
// in their own language everywhere; an inactive label is one its button's icon stands in for.
void Unkeyed(const nlohmann::json& node, const std::string& file,
             const std::set<std::string>& names, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (node.contains("components") && node["components"].is_array()) {
            // Both facts are gathered over the whole component list before anything is decided,
            // because a Localize may stand before or after the Text it belongs to.
            bool keyed = false;
            std::string text;
            for (const auto& c : node["components"]) {
                if (!c.is_object()) continue;
                keyed = keyed || c.value("type", "") == "Localize";
                if (c.value("type", "") == "Text" && c.contains("fields"))
                    text = c["fields"].value("text", "");
            }
            // A label has words if it holds an ASCII letter or a byte from 0x80 up, which is part
            // of a non-ASCII character in UTF-8. "12/30" has none, "Max" does. The casts matter
            // because isalpha is undefined for negative char values.
            const bool words = std::any_of(text.begin(), text.end(), [](char ch) {
                return std::isalpha(static_cast<unsigned char>(ch)) ||
                       static_cast<unsigned char>(ch) >= 0x80;
            });
            // A missing "active" counts as active. Just the node's own flag is read, so a label
            // under an inactive parent is still reported.
            if (words && !keyed && !names.count(text) && node.value("active", true))
                out.push_back(file + ": " + node.value("name", "?") + " \"" + text + "\"");
        }
        // Children are visited even when this node was exempt, since the exemption covers its own
        // label alone.
        for (const auto& [k, v] : node.items()) Unkeyed(v, file, names, out);
    } else if (node.is_array()) {
        for (const auto& v : node) Unkeyed(v, file, names, out);
    }
}

TEST_F(LocalizationContent, EveryLabelWithWordsCarriesAKey) {
    std::set<std::string> names;
    for (const Language& lang : LocalizationManager::languages()) names.insert(lang.name);
    std::vector<std::string> unkeyed;
    int files = 0;
    for (const char* dir : {"scenes", "resources"}) {
        for (auto& e : fs::recursive_directory_iterator(ContentLoader::ContentRoot() / dir)) {
            // The scenario runner's probe scene: no player reaches it.
            if (e.path().extension() != ".json" || e.path().stem() == "TestScene") continue;
            // Counts the files actually walked, so that the bound below notices a wrong content
            // root.
            ++files;
            Unkeyed(ContentLoader::ParseFile(e.path()), e.path().filename().string(), names,
                    unkeyed);
        }
    }
    EXPECT_GT(files, 50);
    // One failure per label, so a single run lists them all.
    for (const std::string& u : unkeyed) ADD_FAILURE() << u;
}

}  // namespace
}  // namespace quill::test
