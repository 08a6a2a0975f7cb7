/*
 * Looks a language code up in a fixed table and falls back to a set word when the code is not
 * there.
 */
#include "game/social/SystemLanguageName.h"

#include <map>

namespace quill {

std::string SystemLanguageName::Of(const std::string& code) {
    // Built on the first call and kept for later ones. Two codes may share a name, as "nb" and
    // "no" both give "Norwegian", so a name cannot always be turned back into its code.
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},
        {"da", "Danish"},        {"nl", "Dutch"},      {"en", "English"},   {"et", "Estonian"},
        {"fo", "Faroese"},       {"fi", "Finnish"},    {"fr", "French"},    {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"},
        {"id", "Indonesian"},    {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},
        {"lv", "Latvian"},       {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
        {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"}, {"es", "Spanish"},
        {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},    {"hi", "Hindi"}};
    // The match is exact and case-sensitive: "EN" or "en-US" gives "Unknown", so callers must pass
    // the bare lower-case code.
    const auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

}  // namespace quill
