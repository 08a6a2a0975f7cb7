#pragma once
#include <string>
#include <vector>

namespace quill {

// The scene loader's own configuration: the scenes it may load and what the loading screen
// says about each. A data asset, content/resources/<asset>.json:
//   { "scenes": [ { "name": "garage_scene", "description": "The garage" }, ... ] }
class SceneLoaderSettings {
public:
    static constexpr const char* kDefaultAsset = "SceneLoaderSettings";

    struct KnownScene {
        std::string name;
        std::string description;
    };
    std::vector<KnownScene> scenes;
    // Where it came from, for messages.
    std::string source;

    // Reads the asset; problems are logged naming the file and the field, and bad entries are
    // left out (a missing asset gives no known scenes).
    static SceneLoaderSettings Load(const std::string& asset = kDefaultAsset);
    const KnownScene* Find(const std::string& name) const;
};

}  // namespace quill
