#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quill {

class GameObject;

// A content file that cannot be used; the message names the file, the object and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads scenes and templates: JSON files of objects with components and their field values.
//   { "objects": [ { "name": "Canvas", "tag": "Untagged", "layer": 5, "active": true,
//       "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//       "components": [ { "type": "Starter", "enabled": true,
//                         "fields": { "sceneName": "garage_scene" } } ],
//       "children": [ ... ] },
//     { "name": "Truck", "template": "AmericanTrucks/AmericanTruck1", "position": [0,1,0] } ] }
// Field values follow the field's declared type: numbers, text, [x,y,z] vectors, [x,y,z] Euler
// rotations, [r,g,b,a] or "#rrggbb" colours, "Root/Child" references to objects or components
// in the same file, {"template": "path"} templates from resources, lists, and events as
// [{"target": "Root/Button", "component": "Type", "method": "Buttons", "arg": "Next"}]
// ("args": [...] for a method of several arguments). A call
// {"service": "Type", "method": ...} reaches the first live component of that type when it runs,
// wherever it is: how a scene's button calls a service kept from an earlier scene.
class ContentLoader {
public:
    static std::filesystem::path ContentRoot();
    // The folder the game ships its content in (TRUCKGAME_CONTENT when set), whatever
    // SetContentRoot chose since.
    static std::filesystem::path ShippedContentRoot();
    static void SetContentRoot(std::filesystem::path root);

    // Reads and parses a file (safe on any thread). Throws ContentError.
    static nlohmann::json ParseFile(const std::filesystem::path& file);
    // Builds the objects of a parsed file, suspended (no lifecycle yet). On error nothing
    // stays behind and ContentError is thrown. `file` is only used in messages.
    static std::vector<GameObject*> Build(const std::string& file, const nlohmann::json& doc);
    // The file as "content/<path in the content root>", for messages.
    static std::string DisplayName(const std::filesystem::path& file);
    // A secret kept in a file of its own (a password, an API secret): `file` is relative to the
    // content root unless absolute or under "{data}/" (the player's data folder, where
    // `make play` keeps the dev server's secret); trailing white space is dropped. Nothing, with
    // a line in `errors` naming `field`, when it cannot be read, is empty, or can be read by
    // anyone but its owner (the line says how to fix that).
    static std::filesystem::path SecretPath(const std::string& file);
    static std::optional<std::string> ReadSecretFile(const std::string& file,
                                                     const std::string& field,
                                                     std::vector<std::string>& errors);
};

}  // namespace quill
