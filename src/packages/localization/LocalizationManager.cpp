/*
 * Holds the language list, the current language and its key-to-text table in one static state that
 * the static methods share. Initialize reads the list, picks a language and loads its table; the
 * lookups call it first, so callers needn't. Codes and names are matched in a normalised form, and
 * a switch stores the choice, swaps the table and then raises the event. Bad files or entries are
 * logged and passed over, so a lookup falls back to the key or text it was given.
 */
#include "packages/localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/ContentLoader.h"
#include "engine/store/PlayerPrefs.h"

namespace quill {

namespace {

struct State {
    bool initialised = false;
    std::vector<Language> languages;
    // Index into `languages`; -1 means no enabled language was found.
    int current = -1;
    std::unordered_map<std::string, std::string> table;
    Event changed;
    // The source language's keys and texts, read on first use.
    bool sourceLoaded = false;
    std::unordered_set<std::string> sourceKeys;
    std::unordered_map<std::string, std::string> keyOfSource;
};

// Built on the first call, so code that runs during static initialisation elsewhere can already
// reach it.
State& state() {
    static State s;
    return s;
}

std::filesystem::path Folder() {
    return ContentLoader::ContentRoot() / "localization";
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Lower case, '_' as '-', so "pt_BR", "PT-br" and "pt-BR" compare equal.
std::string Normalise(const std::string& s) {
    std::string out = Trim(s);
    for (char& c : out) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '_') c = '-';
    }
    return out;
}

// "pt-br" -> "pt".
std::string CodeBase(const std::string& normalised) {
    return normalised.substr(0, normalised.find('-'));
}

// "english (canada)" -> "english".
std::string NameBase(const std::string& normalised) {
    return Trim(normalised.substr(0, normalised.find('(')));
}

// A missing or malformed file gives an empty list; a bad entry is dropped on its own and the rest
// are kept. Duplicates stay in, and FindLanguage returns the first match.
std::vector<Language> ReadLanguages() {
    auto file = Folder() / "languages.json";
    std::string where = ContentLoader::DisplayName(file);
    std::vector<Language> out;
    if (!std::filesystem::exists(file)) {
        Debug::LogError(where + ": missing; no languages are available");
        return out;
    }
    nlohmann::json doc;
    try {
        doc = ContentLoader::ParseFile(file);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return out;
    }
    if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array()) {
        Debug::LogError(where + ": \"languages\" must be a list");
        return out;
    }
    const auto& list = doc["languages"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        std::string at = where + ": languages[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("code") || !e["code"].is_string() ||
            Trim(e["code"].get<std::string>()).empty()) {
            Debug::LogError(at + ".code must be a language code such as \"en\"; entry skipped");
            continue;
        }
        Language lang;
        lang.code = Trim(e["code"].get<std::string>());
        // The code names the language's string file, so it stays a plain file name.
        if (!std::all_of(lang.code.begin(), lang.code.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
            })) {
            Debug::LogError(at + ".code \"" + lang.code +
                            "\" may hold only letters, digits, '-' and '_'; entry skipped");
            continue;
        }
        lang.name = lang.code;
        if (e.contains("name")) {
            if (e["name"].is_string())
                lang.name = e["name"].get<std::string>();
            else
                Debug::LogError(at + ".name must be text; the code is used");
        }
        if (e.contains("enabled")) {
            if (e["enabled"].is_boolean())
                lang.enabled = e["enabled"].get<bool>();
            else
                Debug::LogError(at + ".enabled must be true or false; taken as true");
        }
        out.push_back(std::move(lang));
    }
    return out;
}

// Returns an empty table when the file can't be used and leaves out values that aren't text, so
// callers need no error path: a failed lookup shows the key.
std::unordered_map<std::string, std::string> ReadTable(const std::string& code) {
    std::unordered_map<std::string, std::string> table;
    auto file = Folder() / (code + ".json");
    std::string where = ContentLoader::DisplayName(file);
    if (!std::filesystem::exists(file)) {
        Debug::LogWarning(where + ": missing; texts in '" + code + "' show their keys");
        return table;
    }
    nlohmann::json doc;
    try {
        doc = ContentLoader::ParseFile(file);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return table;
    }
    if (!doc.is_object()) {
        Debug::LogError(where + ": must be an object of key: text");
        return table;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            table[key] = value.get<std::string>();
        else
            Debug::LogError(where + ": \"" + key + "\" must be text; the key is shown instead");
    }
    return table;
}

// `lang` must point into the state's own list, as FindLanguage's results do; the distance from its
// start is the index.
int IndexOf(const Language* lang) {
    if (!lang) return -1;
    return int(lang - state().languages.data());
}

}  // namespace

void LocalizationManager::Initialize() {
    State& s = state();
    if (s.initialised) return;
    // Set before anything else: FindLanguage below calls Initialize again, and without the flag
    // that would recurse without end.
    s.initialised = true;
    s.languages = ReadLanguages();
    s.current = -1;
    const Language* pick = nullptr;
    // A stored language that no longer matches an enabled entry gives null, so the choice falls
    // through to the system language. A fallback isn't written to PlayerPrefs.
    if (PlayerPrefs::HasKey(kPrefsKey)) pick = FindLanguage(PlayerPrefs::GetString(kPrefsKey));
    if (!pick) pick = FindLanguage(Application::systemLanguage());
    if (!pick) {
        auto it = std::find_if(s.languages.begin(), s.languages.end(),
                               [](const Language& l) { return l.enabled; });
        if (it != s.languages.end()) pick = &*it;
    }
    s.current = IndexOf(pick);
    if (pick) LoadTable(pick->code);
}

bool LocalizationManager::IsInitialized() {
    return state().initialised;
}

// The choice stored in PlayerPrefs is left alone, so the next call that initialises picks it up
// again.
void LocalizationManager::Reset() {
    State& s = state();
    s.initialised = false;
    s.languages.clear();
    s.current = -1;
    s.table.clear();
    s.changed = Event();
    s.sourceLoaded = false;
    s.sourceKeys.clear();
    s.keyOfSource.clear();
}

const std::vector<Language>& LocalizationManager::languages() {
    Initialize();
    return state().languages;
}

const Language* LocalizationManager::FindLanguage(const std::string& codeOrName,
                                                  bool includeDisabled) {
    Initialize();
    std::string q = Normalise(codeOrName);
    if (q.empty()) return nullptr;
    const auto& langs = state().languages;
    auto usable = [&](const Language& l) { return l.enabled || includeDisabled; };
    for (const Language& l : langs)
        if (usable(l) && (Normalise(l.code) == q || Normalise(l.name) == q)) return &l;
    // Second pass, reached only when no full match exists, compares without the region. With
    // "pt-BR" and "pt-PT" enabled and listed in that order, "pt" gives "pt-BR", while "PT_pt" has
    // already matched "pt-PT" above.
    std::string qCode = CodeBase(q), qName = NameBase(q);
    for (const Language& l : langs)
        if (usable(l) &&
            (CodeBase(Normalise(l.code)) == qCode || NameBase(Normalise(l.name)) == qName))
            return &l;
    return nullptr;
}

std::string LocalizationManager::currentLanguage() {
    Initialize();
    State& s = state();
    return s.current < 0 ? "" : s.languages[s.current].code;
}

std::string LocalizationManager::currentLanguageName() {
    Initialize();
    State& s = state();
    return s.current < 0 ? "" : s.languages[s.current].name;
}

bool LocalizationManager::SetCurrentLanguage(const std::string& codeOrName) {
    const Language* lang = FindLanguage(codeOrName);
    if (!lang) return false;
    State& s = state();
    // Stored even when the language is already current, so one that came from the system language
    // becomes the player's explicit choice.
    PlayerPrefs::SetString(kPrefsKey, lang->code);
    int index = IndexOf(lang);
    if (index == s.current) return true;
    s.current = index;
    // The new table must be in place before the event, since listeners look their texts up again
    // from inside it.
    LoadTable(lang->code);
    s.changed.Invoke();
    return true;
}

std::string LocalizationManager::Get(const std::string& key) {
    std::string out;
    return TryGet(key, out) ? out : key;
}

bool LocalizationManager::TryGet(const std::string& key, std::string& out) {
    Initialize();
    auto& t = state().table;
    auto it = t.find(key);
    if (it == t.end()) return false;
    out = it->second;
    return true;
}

std::string LocalizationManager::KeyOf(const std::string& keyOrText) {
    Initialize();
    State& s = state();
    if (!s.sourceLoaded) {
        // Set before the read, so a missing source file is reported once and not on each call.
        s.sourceLoaded = true;
        for (auto& [key, text] : ReadTable(kSourceLanguage)) {
            s.sourceKeys.insert(key);
            // emplace keeps the first key seen for a text. Where two keys share one, which of them
            // wins depends on the unordered table's iteration order.
            s.keyOfSource.emplace(text, key);
        }
    }
    if (s.sourceKeys.count(keyOrText)) return keyOrText;
    auto it = s.keyOfSource.find(keyOrText);
    return it == s.keyOfSource.end() ? keyOrText : it->second;
}

// The current table is tried first, so a key it holds doesn't need the source table. Otherwise, if
// the source has "menu.play": "Play", then "Play" becomes "menu.play" and is looked up again. When
// that key has no text here either, the input comes back, so a source text shows instead of a bare
// key.
std::string LocalizationManager::Translate(const std::string& keyOrText) {
    std::string out;
    if (TryGet(keyOrText, out)) return out;
    return TryGet(KeyOf(keyOrText), out) ? out : keyOrText;
}

Event& LocalizationManager::onLanguageChanged() {
    return state().changed;
}

// Replaces the whole table, so a key absent from the new language can't show the previous
// language's text.
void LocalizationManager::LoadTable(const std::string& code) {
    state().table = ReadTable(code);
}

}  // namespace quill
