/*
 * Turns a JSON settings asset into a pair of checked addresses. Load reads and parses the text,
 * ReadLink vets one field at a time, and Get keeps a single shared result for the menus.
 */
#include "game/session/MenuLinks.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonError.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"

namespace quill {

namespace {

std::string ReadLink(const nlohmann::json& doc, const std::string& file, const char* field) {
    auto it = doc.find(field);
    if (it == doc.end() || !it->is_string() || it->get<std::string>().empty())
        throw ContentError(file + ": field \"" + field + "\" must be a non-empty address");
    return it->get<std::string>();
}

}  // namespace

MenuLinks MenuLinks::Load(const std::string& asset) {
    const std::string file = "content/resources/" + asset + ".json";
    auto text = Resources::LoadText(asset);
    if (!text) throw ContentError(file + ": missing; the menus have no addresses to open");
    // With exceptions switched off the parser returns a discarded value for bad text, which lets
    // the check below raise an error that names the file.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded())
        throw ContentError(file + ": not valid JSON: " + JsonError::Why(*text));
    if (!doc.is_object()) throw ContentError(file + ": not a JSON object");
    MenuLinks links;
    links.moreAppsLink = ReadLink(doc, file, "moreAppsLink");
    links.privacyPolicyLink = ReadLink(doc, file, "privacyPolicyLink");
    return links;
}

// If Load throws, the static stays uninitialised and the next call tries again.
const MenuLinks& MenuLinks::Get() {
    // Leaked: read from button handlers up to the end of the run.
    static const MenuLinks* links = new MenuLinks(Load());
    return *links;
}

}  // namespace quill
