/*
 * Tests how a language is chosen and how translated texts reach the code and the labels on screen.
 * The fixture gives each test its own language list, string tables, stored preferences and system
 * locale. The manager is reset after these are in place and reads them at its first use, so a test
 * that changes one of them must reset it again. Localize components sit on top: while active they
 * hand on the translation of their term and do so again after a language change.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/localization/Localize.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Order matters: the disabled German entry comes first so "first enabled" is observable.
constexpr const char* kLanguages = R"json({"languages": [
    {"code": "de", "name": "German", "enabled": false},
    {"code": "en", "name": "English"},
    {"code": "pt", "name": "Portuguese"},
    {"code": "zh-TW", "name": "Chinese (Traditional)"},
    {"code": "zh-CN", "name": "Chinese (Simplified)"},
    {"code": "es_MX", "name": "Spanish (Mexico)", "enabled": true}
]})json";

// A content folder and a data folder of our own; the system language is what LC_ALL says.
class Localization : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        base_ = MakeTempDir();
        previousContent_ = ContentLoader::ContentRoot();
        ContentLoader::SetContentRoot(base_ / "content");
        Write("localization/languages.json", kLanguages);
        // The tables differ on purpose: Portuguese lacks "quit", and the other languages have no
        // file, so both kinds of missing text can be tested.
        Write("localization/en.json", R"({"play": "Play", "quit": "Quit"})");
        Write("localization/pt.json", R"({"play": "Jogar"})");
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* v = getenv("LC_ALL")) savedLocale_ = v;
        SetSystemLanguage("en_GB.UTF-8");
        ASSERT_TRUE(PlayerPrefs::Open(base_ / "data"));
        PlayerPrefs::DeleteAll();
        // Comes last, so that whatever the manager held from an earlier test is gone and its first
        // use finds this test's files, locale and store.
        LocalizationManager::Reset();
    }
    void TearDown() override {
        World::Get().Reset();
        LocalizationManager::Reset();
        PlayerPrefs::Close();
        if (savedLocale_)
            setenv("LC_ALL", savedLocale_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        // The old content root comes back before the folder it pointed away to is deleted.
        ContentLoader::SetContentRoot(previousContent_);
        fs::remove_all(base_);
    }
    static fs::path MakeTempDir() {
        // mkdtemp writes the final name into this buffer, so it must be a string that can be
        // changed.
        std::string pattern = (fs::temp_directory_path() / "quill-l10n-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        return pattern;
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::path p = base_ / "content" / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    static void SetSystemLanguage(const char* locale) { setenv("LC_ALL", locale, 1); }
    // The app closing and starting again: the store is reopened, the package starts fresh.
    void Restart() {
        // Closing the store and opening the same folder again means that a choice can only come
        // back from what was saved, not from memory.
        PlayerPrefs::Close();
        LocalizationManager::Reset();
        ASSERT_TRUE(PlayerPrefs::Open(base_ / "data"));
    }

    fs::path base_;
    fs::path previousContent_;
    // Empty when LC_ALL was not set at all, in which case TearDown unsets it instead of leaving an
    // empty value.
    std::optional<std::string> savedLocale_;
};

struct MatchCase {
    const char* query;
    const char* expected;  // code found, "" for none
};
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << '"' << c.query << '"';
}

// Takes the languages, tables and locale from the fixture and adds one query per case.
class LanguageMatch : public Localization, public ::testing::WithParamInterface<MatchCase> {};

// A query is tried by code or by name, ignoring case, outer spaces and the choice of '-' or '_'.
// When there is no full match the region is dropped: "zh-HK" becomes "zh", and the first listed
// Chinese entry, zh-TW, is taken.
const MatchCase kMatches[] = {
    {"pt", "pt"},
    {"pt-BR", "pt"},
    {"pt_BR", "pt"},
    {"PT", "pt"},
    {"Portuguese", "pt"},
    {"portuguese (Brazil)", "pt"},
    {"en-US", "en"},
    {" English ", "en"},
    {"zh-TW", "zh-TW"},
    {"zh_cn", "zh-CN"},
    {"Chinese (Simplified)", "zh-CN"},
    {"zh", "zh-TW"},  // the first listed of the region variants
    {"zh-HK", "zh-TW"},
    {"es", "es_MX"},
    {"es-ES", "es_MX"},
    {"de", ""},  // disabled
    {"de-AT", ""},
    {"German", ""},
    {"ja", ""},
    {"", ""},
    {"-", ""},
};

TEST_P(LanguageMatch, FindsTheEnabledLanguageIgnoringRegion) {
    const MatchCase& c = GetParam();
    const Language* found = LocalizationManager::FindLanguage(c.query);
    // FindLanguage returns null when nothing fits, which the table writes as an empty text.
    EXPECT_EQ(found ? found->code : "", c.expected);
    EXPECT_EQ(LocalizationManager::HasLanguage(c.query), *c.expected != '\0');

    // Setting it follows the same rule and leaves the language alone when nothing matches.
    std::string before = LocalizationManager::currentLanguage();
    EXPECT_EQ(LocalizationManager::SetCurrentLanguage(c.query), *c.expected != '\0');
    // The current language takes the spelling of the list, not of the query: "zh_cn" gives "zh-CN"
    // and "es" gives "es_MX".
    EXPECT_EQ(LocalizationManager::currentLanguage(), *c.expected ? c.expected : before);
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageMatch, ::testing::ValuesIn(kMatches));

TEST_F(Localization, DisabledLanguagesAreFoundOnlyWhenAskedFor) {
    const Language* de = LocalizationManager::FindLanguage("de-AT", /*includeDisabled=*/true);
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->name, "German");
    EXPECT_FALSE(de->enabled);
    // The full list keeps the disabled entry, so it holds all six and not just the five that can
    // be chosen.
    EXPECT_EQ(LocalizationManager::languages().size(), 6u);
}

// One way for the app to start: the choice stored earlier, if there is one, the system's locale,
// and the language that must come out.
struct StartCase {
    const char* name;
    const char* stored;  // nullptr: no choice stored
    const char* systemLocale;
    const char* expected;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartLanguage : public Localization, public ::testing::WithParamInterface<StartCase> {};

// In the rows that end in "en", German is listed before English but is disabled, so the fallback
// has to skip it.
const StartCase kStarts[] = {
    {"SystemLanguage", nullptr, "pt_BR.UTF-8", "pt"},
    {"SystemLanguageUnknownGivesFirstEnabled", nullptr, "ja_JP.UTF-8", "en"},
    {"SystemLanguageDisabledGivesFirstEnabled", nullptr, "de_DE.UTF-8", "en"},
    {"StoredChoiceBeatsSystem", "zh-CN", "pt_BR.UTF-8", "zh-CN"},
    {"StoredButNowDisabledFallsBackToSystem", "de", "pt_PT.UTF-8", "pt"},
    {"StoredButUnknownFallsBackToFirstEnabled", "xx", "ja_JP.UTF-8", "en"},
};

TEST_P(StartLanguage, PicksStoredThenSystemThenFirstEnabled) {
    const StartCase& c = GetParam();
    // Written before the restart, and Restart does not clear the store, so the fresh manager finds
    // it there as a returning player's choice.
    if (c.stored) PlayerPrefs::SetString(LocalizationManager::kPrefsKey, c.stored);
    SetSystemLanguage(c.systemLocale);
    Restart();
    EXPECT_EQ(LocalizationManager::currentLanguage(), c.expected);
    // Starting up never writes a choice of its own.
    EXPECT_EQ(PlayerPrefs::HasKey(LocalizationManager::kPrefsKey), c.stored != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, StartLanguage, ::testing::ValuesIn(kStarts));

TEST_F(Localization, ChoiceSurvivesARestart) {
    EXPECT_EQ(LocalizationManager::currentLanguage(), "en");  // system language
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("pt_BR"));
    // What is stored is the code from the list, not the "pt_BR" that was asked for.
    EXPECT_EQ(PlayerPrefs::GetString(LocalizationManager::kPrefsKey), "pt");

    Restart();
    // Restart only drops the old state. The next question about the language is what makes the
    // manager initialize itself.
    EXPECT_FALSE(LocalizationManager::IsInitialized());
    EXPECT_EQ(LocalizationManager::currentLanguage(), "pt");
    EXPECT_EQ(LocalizationManager::currentLanguageName(), "Portuguese");
    EXPECT_EQ(LocalizationManager::Get("play"), "Jogar");

    // A refused change stores nothing.
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("German"));
    Restart();
    EXPECT_EQ(LocalizationManager::currentLanguage(), "pt");
}

TEST_F(Localization, StringsFollowTheLanguageAndMissingOnesShowTheKey) {
    struct Row {
        const char* language;
        const char* key;
        const char* expected;
    };
    const Row rows[] = {
        {"en", "play", "Play"},    {"en", "quit", "Quit"}, {"en", "nope", "nope"},
        {"pt", "play", "Jogar"},   {"pt", "quit", "quit"},  // no entry in pt.json
        {"zh-TW", "play", "play"},                          // no file at all
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(r.language));
        EXPECT_EQ(LocalizationManager::Get(r.key), r.expected) << r.language << " " << r.key;
        // Filled with a marker so that TryGet has a string to write to; only its result is
        // checked.
        std::string out = "untouched";
        // In this table a missing text is a row whose expected text equals its key, so the
        // comparison says whether TryGet should succeed. It is made on std::string because two
        // char pointers would compare addresses.
        EXPECT_EQ(LocalizationManager::TryGet(r.key, out), std::string(r.expected) != r.key);
    }
}

TEST_F(Localization, LanguageChangedIsRaisedOnlyOnChange) {
    // Initialized up front, so that picking the start language is over before the listener is
    // added.
    LocalizationManager::Initialize();
    std::vector<std::string> seen;
    LocalizationManager::onLanguageChanged().AddListener(
        [&] { seen.push_back(LocalizationManager::currentLanguage()); });
    // The current language is "en", so the first call changes nothing; "pt" does, "pt-BR" leads to
    // the same entry, "German" is disabled, "zh" gives zh-TW, and "EN" goes back to English. That
    // makes three events from six calls.
    for (const char* q : {"en", "pt", "pt-BR", "German", "zh", "EN"})
        LocalizationManager::SetCurrentLanguage(q);
    EXPECT_EQ(seen, (std::vector<std::string>{"pt", "zh-TW", "en"}));
}

TEST_F(Localization, BrokenLanguageListIsReportedNamingFileAndField) {
    // Each entry has one fault: no code, a code that does not fit the file names built from codes,
    // and a switch given as text.
    Write("localization/languages.json", R"({"languages": [
        {"name": "No code"}, {"code": "../x"}, {"code": "fr", "enabled": "yes"}]})");
    std::vector<std::string> errors;
    int cap = Debug::AddCapture([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    // The fixture's own list may already be in the manager, so it is dropped before the broken one
    // is read.
    LocalizationManager::Reset();
    LocalizationManager::Initialize();
    Debug::RemoveCapture(cap);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("localization/languages.json: languages[0].code"), std::string::npos);
    EXPECT_NE(errors[1].find("languages[1].code"), std::string::npos);
    EXPECT_NE(errors[2].find("languages[2].enabled"), std::string::npos);
    // The one usable entry is kept, taken as enabled.
    EXPECT_EQ(LocalizationManager::currentLanguage(), "fr");
}

// Receives the translation through a content-style persistent call.
class TextSink : public Behaviour {
public:
    std::vector<std::string> texts;
    void SetText(const std::string& t) { texts.push_back(t); }
};
// The registered name "SetText" is what the persistent call below uses to find the method.
Registration<TextSink, Behaviour> textSinkType("TextSink", [](auto& t) {
    t.Method("SetText", &TextSink::SetText);
});

TEST_F(Localization, LocalizeHandsTheTranslationOnWhenEnabledAndOnEveryChange) {
    GameObject* label = GameObject::Create("Label");
    auto* sink = label->AddComponent<TextSink>();
    // Inactive while the Localize is added, so that it is not enabled until its term and its call
    // are set.
    label->SetActive(false);
    auto* loc = label->AddComponent<Localize>();
    loc->term = "play";
    loc->onLocalize.calls.push_back({sink->GetInstanceID(), "SetText", false, {}});

    label->SetActive(true);
    LocalizationManager::SetCurrentLanguage("pt");
    label->SetActive(false);
    LocalizationManager::SetCurrentLanguage("en");  // not listening while inactive
    label->SetActive(true);
    loc->SetTerm("quit");
    // In order: enabled in English, changed to Portuguese, enabled again after the unseen change
    // back to English, and given a new term. The change made while inactive adds no entry of its
    // own.
    EXPECT_EQ(sink->texts, (std::vector<std::string>{"Play", "Jogar", "Play", "Quit"}));
    EXPECT_EQ(loc->translation(), "Quit");
}

// A Localize beside a Text keeps that label in the current language; code showing a text
// (by key or by its English words) goes through the label's Localize, so the label follows
// later changes too, and a label without one gets the translation once.
TEST_F(Localization, LabelsFollowTheLanguageAndCodeShowsTextsThroughThem) {
    GameObject* keyed = GameObject::Create("Keyed");
    auto* label = keyed->AddComponent<Text>();
    keyed->SetActive(false);
    auto* loc = keyed->AddComponent<Localize>();
    loc->term = "quit";
    keyed->SetActive(true);
    // No call was wired here, so the Localize must have found the Text on its own object and
    // written to it.
    EXPECT_EQ(label->text, "Quit");

    Localize::Show(*label, "Play");  // the English words of "play"
    // Show has changed the term of the label's Localize, and that is why the language change below
    // reaches the new text.
    EXPECT_EQ(loc->term, "play");
    EXPECT_EQ(label->text, "Play");
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("pt"));
    EXPECT_EQ(label->text, "Jogar");

    GameObject* plain = GameObject::Create("Plain");
    auto* once = plain->AddComponent<Text>();
    // This label has no Localize, so it gets the text for the language of the moment, which is
    // Portuguese by now.
    Localize::Show(*once, "play");
    EXPECT_EQ(once->text, "Jogar");
    Localize::Show(*once, "Not in any table");
    // A text that is neither a key nor known English words is shown as given.
    EXPECT_EQ(once->text, "Not in any table");

    struct Row {
        const char* given;
        const char* key;
        const char* shown;  // in Portuguese
    };
    // Translate goes one step further than Get: without a Portuguese "quit" it shows the English
    // "Quit", where Get gives back the key.
    for (const Row& r : {Row{"play", "play", "Jogar"}, Row{"Play", "play", "Jogar"},
                         Row{"Quit", "quit", "Quit"},  // no Portuguese text: the English one
                         Row{"nope", "nope", "nope"}}) {
        SCOPED_TRACE(r.given);
        EXPECT_EQ(LocalizationManager::KeyOf(r.given), r.key);
        EXPECT_EQ(LocalizationManager::Translate(r.given), r.shown);
    }
}

}  // namespace
}  // namespace quill
