/*
 * Reads the list of known scenes from a JSON asset and looks scenes up by name. Trouble with the
 * whole document ends Load with an empty list, while a bad entry is logged and skipped so that the
 * others still load. Find then searches what was kept, in file order.
 */
#include "packages/sceneloader/SceneLoaderSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/JsonError.h"
#include "engine/scene/Resources.h"

namespace quill {

SceneLoaderSettings SceneLoaderSettings::Load(const std::string& asset) {
    SceneLoaderSettings s;
    // Only messages use this path; LoadText gets the bare asset name.
    s.source = "content/resources/" + asset + ".json";
    auto text = Resources::LoadText(asset);
    if (!text) {
        Debug::LogError(s.source + ": missing; the scene loader knows no scenes");
        return s;
    }
    // The false turns exceptions off, so a syntax error yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Debug::LogError(s.source + ": not valid JSON: " + JsonError::Why(*text));
        return s;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Debug::LogError(s.source + ": \"scenes\" must be a list");
        return s;
    }
    const auto& list = doc["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        // The index counts skipped entries too: the second entry in the file is always scenes[1].
        std::string at = s.source + ": scenes[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            Debug::LogError(at + ".name must be a scene name; entry skipped");
            continue;
        }
        std::string name = e["name"].get<std::string>();
        // Scene names are file names in content/scenes.
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find("..") != std::string::npos) {
            Debug::LogError(at + ".name \"" + name + "\" is not a scene file name; entry skipped");
            continue;
        }
        std::string description;
        if (e.contains("description")) {
            if (e["description"].is_string())
                description = e["description"].get<std::string>();
            else
                Debug::LogError(at + ".description must be text; left empty");
        }
        // Duplicate names are all kept, and Find returns the first.
        s.scenes.push_back({std::move(name), std::move(description)});
    }
    return s;
}

// The result points into `scenes`, so it dangles once that vector reallocates or this object is
// gone.
const SceneLoaderSettings::KnownScene* SceneLoaderSettings::Find(const std::string& name) const {
    for (const auto& k : scenes)
        if (k.name == name) return &k;
    return nullptr;
}

}  // namespace quill
