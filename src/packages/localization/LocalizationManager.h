#pragma once
#include <string>
#include <vector>

#include "engine/script/Event.h"

namespace quill {

// One entry of content/localization/languages.json.
struct Language {
    std::string code;  // "en", "pt-BR"
    std::string name;  // "English", "Portuguese (Brazil)"
    bool enabled = true;
};

// The game's languages and the current one. The language list comes from
// content/localization/languages.json, each language's strings from
// content/localization/<code>.json. The player's choice is kept in PlayerPrefs under kPrefsKey by
// this class alone; until a choice is made the current language follows the system language, then
// the first enabled one.
//
// Every call initialises on first use, so callers never have to.
class LocalizationManager {
public:
    static constexpr const char* kPrefsKey = "quill.localization.language";

    // Reads the language list and picks the current language. Does nothing once done.
    static void Initialize();
    static bool IsInitialized();
    // Forgets the list, the tables and the listeners (a fresh start, tests).
    static void Reset();

    static const std::vector<Language>& languages();
    // The language `codeOrName` stands for: an exact code or name first ("pt-BR", "pt_br",
    // "English"), then one that differs only in region ("pt-BR" finds "pt", "PT" finds "pt-PT",
    // "English (Canada)" finds "English"). Disabled languages are skipped unless asked for.
    // The pointer stays valid until Reset.
    static const Language* FindLanguage(const std::string& codeOrName,
                                        bool includeDisabled = false);
    static bool HasLanguage(const std::string& codeOrName) { return FindLanguage(codeOrName); }

    // The current language's code and display name ("" when no language is enabled).
    static std::string currentLanguage();
    static std::string currentLanguageName();
    // Makes the matching enabled language current, stores the choice, loads its strings and
    // raises onLanguageChanged when it differs. Unknown or disabled: false, nothing changes.
    static bool SetCurrentLanguage(const std::string& codeOrName);

    // The current language's text for `key`, or the key itself when it has none.
    static std::string Get(const std::string& key);
    static bool TryGet(const std::string& key, std::string& out);
    // Like Get, but also takes the source text itself: a text of the source language's table
    // (kSourceLanguage) is shown in the current language. Anything else comes back unchanged.
    static std::string Translate(const std::string& keyOrText);
    // The key of `keyOrText`: itself when it is a key of the source table, else the key whose
    // source text it is, else itself.
    static std::string KeyOf(const std::string& keyOrText);
    static constexpr const char* kSourceLanguage = "en";

    // Raised after the current language changed.
    static Event& onLanguageChanged();

private:
    static void LoadTable(const std::string& code);
};

}  // namespace quill
