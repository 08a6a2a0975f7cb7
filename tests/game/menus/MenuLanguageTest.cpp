// The shipped menu scene in German (and each other translated language): no label a player can
// see, on the menu or on any of its panels, is left in English, and a language change relabels
// what is already on screen.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MenusTest.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"

namespace quill::test {
namespace {

using Table = std::map<std::string, std::string>;

// Looks for English left on screen by comparing visible labels with the translation files and with
// a list of English words. ReadTable loads a language file into a map, and the fixture turns the
// English and translated tables into the set of texts that should no longer appear. EnglishLabels
// then scans the texts on screen and returns the offenders by object name. One test loads the menu
// with the language already chosen and opens its panels in turn. The other starts in English and
// switches through the language panel, so labels already drawn must change.
Table ReadTable(const std::string& code) {
    Table t;
    const auto doc =
        ContentLoader::ParseFile(ContentLoader::ContentRoot() / "localization" / (code + ".json"));
    for (const auto& [k, v] : doc.items()) t[k] = v.get<std::string>();
    return t;
}

// Lower-case words; bytes of letters outside ASCII count as letters, so "menü" is not "menu".
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        // The character functions are undefined for negative values, and a plain char may be
        // negative for bytes outside ASCII, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        // Digits, spaces and punctuation end a word and are dropped: "Level 3: GO" gives "level"
        // and "go".
        if (std::isalpha(u) || u >= 0x80) {
            cur += char(std::tolower(u));
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    // A text that ends in a letter has no separator after it, so its last word is added here.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// English words of the game's labels that no translated label uses.
const std::set<std::string> kEnglish = {
    "the",     "and",      "you",      "your",   "to",        "of",       "for",        "with",
    "play",    "settings", "back",     "next",   "watch",     "ready",    "level",      "levels",
    "locked",  "restart",  "resume",   "paused", "complete",  "failed",   "loading",    "close",
    "exit",    "yes",      "later",    "rate",   "now",       "free",     "fill",       "fuel",
    "time",    "over",     "select",   "how",    "controls",  "steering", "buttons",    "tilt",
    "damaged", "drowned",  "reward",   "double", "cancel",    "skip",     "thanks",     "privacy",
    "more",    "got",      "language", "sure",   "send",      "message",  "accelerate", "brake",
    "steer",   "camera",   "trailer",  "detach", "pick",      "drop",     "marked",     "red",
    "green",   "truck",    "game",     "replay", "challenge", "sports",   "dog",        "bike",
    "quit",    "really",   "enjoy",    "like",   "supported",
};

class TranslatedMenu : public MenusTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // The current language is static state. It is reset before and after a test, so one
        // language does not carry over into the next run.
        LocalizationManager::Reset();
        english = ReadTable("en");
        // In the loop below, indexing translated with a key it lacks yields an empty text. That
        // differs from the English one, so labels with no translation are also treated as
        // leftovers.
        translated = ReadTable(GetParam());
        // A label the same in both tables ("OK", "DEMO") is not a leftover.
        for (const auto& [key, text] : english)
            if (translated[key] != text) englishOnly.insert(text);
    }
    void TearDown() override {
        LocalizationManager::Reset();
        MenusTest::TearDown();
    }

    // Every text visible now (active in the hierarchy, not empty) that reads as English.
    std::vector<std::string> EnglishLabels() const {
        std::vector<std::string> bad;
        // The search takes in inactive objects, so the next line keeps only texts whose whole
        // chain of parents is active.
        for (Text* t : FindObjectsOfType<Text>(true)) {
            if (!t->gameObject()->activeInHierarchy() || !t->enabled()) continue;
            const std::string shown = t->PlainText();
            if (shown.empty()) continue;
            // Two checks complement each other. The whole text is looked up among the English
            // table entries, which finds labels made of words not in the list; the single words
            // find English inside labels that are put together or were never in a table. This
            // local variable hides the table of the same name.
            bool english = englishOnly.count(shown) != 0;
            for (const std::string& w : Words(shown)) english = english || kEnglish.count(w);
            if (english) bad.push_back(t->gameObject()->name + ": \"" + shown + "\"");
        }
        return bad;
    }
    // Guards against an empty success: a menu that shows nothing has no English labels either.
    int VisibleTexts() const {
        int n = 0;
        for (Text* t : FindObjectsOfType<Text>(true))
            n += t->gameObject()->activeInHierarchy() && !t->PlainText().empty();
        return n;
    }

    Table english, translated;
    std::set<std::string> englishOnly;
};

TEST_P(TranslatedMenu, NoPanelOfTheMenuShowsAnEnglishLabel) {
    // The language is chosen before the scene loads, so this covers labels that are translated as
    // they first appear.
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(GetParam()));
    LoadGarage();
    Frames(2);
    const std::vector<std::string> panels = {
        "",
        "Canvas/SettingsDialog",
        "Canvas/ExitDialog",
        "Canvas/LanguagePanel",
        "Canvas/LanguagePanel/NotSupported",
        "Canvas/HowToPlay",
        "Canvas/MessagePanel",
        "Canvas/ModeSelection/SubLevels/SportsLevels",
        "Canvas/ModeSelection/SubLevels/LimoLevels",
        "Canvas/ModeSelection/SubLevels/DogLevels",
        "Canvas/ModeSelection/SubLevels/BikeLevels",
        "Canvas/ModeSelection/SubLevels/ChallengeLevels",
    };
    // A panel is closed again before the next one opens, so a label reported under a panel's trace
    // is not left over from the one before. The empty path stands for the menu alone.
    for (const std::string& panel : panels) {
        SCOPED_TRACE(panel.empty() ? "the menu" : panel);
        GameObject* opened = panel.empty() ? nullptr : Obj(panel);
        if (opened) opened->SetActive(true);
        Frames(1);
        EXPECT_GT(VisibleTexts(), 3);
        // Reporting the labels one by one without stopping gives the full list of leftovers in a
        // single run.
        for (const std::string& label : EnglishLabels()) ADD_FAILURE() << label;
        if (opened) opened->SetActive(false);
    }
}

TEST_P(TranslatedMenu, ChoosingTheLanguageRelabelsTheMenuOnScreen) {
    LoadGarage();
    Frames(2);
    ASSERT_EQ(LocalizationManager::currentLanguage(), "en");
    // This also tests the detector: if it found nothing in an English menu, its silence after the
    // switch would prove nothing.
    EXPECT_FALSE(EnglishLabels().empty()) << "the English menu reads as English";
    Obj("Canvas/LanguagePanel")->SetActive(true);
    Frames(1);
    // The panel's buttons are in the order of the language list.
    int index = -1;
    const auto& languages = LocalizationManager::languages();
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i].code == GetParam()) index = int(i);
    // The index stays at -1 when the list lacks the language. Position 0 is refused as well, so
    // the button pressed below is not the first in the list.
    ASSERT_GE(index, 1);
    Obj("Canvas/LanguagePanel/Panel/Lang" + std::to_string(index))->GetComponent<Button>()->Press();
    EXPECT_EQ(LocalizationManager::currentLanguage(), GetParam());
    Frames(1);
    for (const std::string& label : EnglishLabels()) ADD_FAILURE() << label;
}

// Both tests run for each of the six codes, twelve runs in all. No name function is given, so the
// runs are numbered from 0 in this order: 2 is Spanish, 5 is Arabic.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedMenu,
                         ::testing::Values("de", "fr", "es", "pt", "tr", "ar"));

}  // namespace
}  // namespace quill::test
