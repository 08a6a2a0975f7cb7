#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace quill {

// The remote-config cache: "remoteConfig.json" in the data folder, one compact JSON object.
// Its member "remoteVariables" (an object) marks a usable file; the other members are the
// entries of the last successful fetch, keyed by their names. A missing, unreadable or corrupt
// file is replaced by a fresh one holding only the marker (a corrupt one is logged first).
// Every write replaces the file atomically (AtomicFile). Static, main thread only.
class Cache {
public:
    static constexpr const char* kFileName = "remoteConfig.json";
    static constexpr const char* kMarker = "remoteVariables";

    static std::filesystem::path FilePath();

    // CheckInitialization(), then logs "[CACHE PATH] " + the file's path.
    static void Initialize();
    // Leaves a usable file alone; otherwise writes a fresh one. A failed write is logged.
    static void CheckInitialization();
    // CheckInitialization(), then the file's root object (a fresh one when the file still
    // cannot be read).
    static nlohmann::ordered_json GetRoot();
    // Writes `root`'s compact text as the new file. Throws std::runtime_error when it cannot
    // be written; the old file is then untouched.
    static void SaveCache(const nlohmann::ordered_json& root);

    // A member of the root.
    static bool IsVariableCached(const std::string& key);
    // Members of the marker object: the value (null when absent), add or replace, erase.
    static nlohmann::ordered_json GetValueByKey(const std::string& key);
    static void AddVariable(const std::string& key, const nlohmann::ordered_json& value);
    static void EraseVariable(const std::string& key);
    // Members of the root: add or replace, remove.
    static void AddNode(const nlohmann::ordered_json& node, const std::string& key);
    static void RemoveNode(const std::string& key);

    // {"remoteVariables": {}}
    static nlohmann::ordered_json Fresh();
    // Whether `root` is a usable cache root.
    static bool IsUsable(const nlohmann::ordered_json& root);
};

}  // namespace quill
