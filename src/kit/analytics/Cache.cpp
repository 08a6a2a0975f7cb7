/*
 * Works without a copy in memory: GetRoot reads and parses the file anew, and the functions that
 * change an entry edit that result and save the whole root again. Successive changes still build
 * on one another before the disk is written, because AtomicFile::Read returns queued contents.
 * Callers may index the marker without a check, since GetRoot returns only roots that have it.
 */
#include "kit/analytics/Cache.h"

#include <exception>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameTally.h"
#include "kit/analytics/AtomicFile.h"

namespace quill {

namespace {

using Json = nlohmann::ordered_json;

// The file's root when it is usable; nothing otherwise, with the reason in `why` when the file
// exists but is not a usable cache.
std::optional<Json> ReadUsable(std::string& why) {
    const std::filesystem::path file = Cache::FilePath();
    std::optional<std::string> text;
    try {
        text = AtomicFile::Read(file);
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
    // `why` stays empty here, which is how CheckInitialization tells a missing file from a damaged
    // one and logs no error.
    if (!text) return std::nullopt;
    FrameTally::Count(FrameTally::JsonTexts);
    Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        why = "not JSON";
    } else if (!root.is_object()) {
        why = "not a JSON object";
    } else if (!Cache::IsUsable(root)) {
        why = std::string("no object member '") + Cache::kMarker + "'";
    } else {
        return root;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path Cache::FilePath() {
    return Application::persistentDataPath() / kFileName;
}

Json Cache::Fresh() {
    Json root = Json::object();
    root[kMarker] = Json::object();
    return root;
}

bool Cache::IsUsable(const Json& root) {
    if (!root.is_object()) return false;
    auto it = root.find(kMarker);
    return it != root.end() && it->is_object();
}

void Cache::Initialize() {
    CheckInitialization();
    Debug::Log("[CACHE PATH] " + FilePath().string());
}

void Cache::CheckInitialization() {
    std::string why;
    if (ReadUsable(why)) return;
    if (!why.empty())
        Debug::LogError("[Remote Config] " + FilePath().string() + ": " + why +
                        "; the cache starts empty");
    try {
        SaveCache(Fresh());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Remote Config] cache not written: ") + e.what());
    }
}

Json Cache::GetRoot() {
    CheckInitialization();
    std::string why;
    // CheckInitialization may just have queued a fresh file; this second read sees it through the
    // pending contents.
    if (std::optional<Json> root = ReadUsable(why)) return std::move(*root);
    // Could neither be read nor replaced (logged above): work from an empty cache.
    return Fresh();
}

void Cache::SaveCache(const Json& root) {
    FrameTally::Count(FrameTally::JsonTexts);
    // The replace handler turns invalid UTF-8 into U+FFFD; the default handler would throw and
    // lose the save.
    AtomicFile::Replace(FilePath(), root.dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool Cache::IsVariableCached(const std::string& key) {
    // Looks at the root, so it finds what AddNode stored; AddVariable's values sit one level down
    // in the marker object.
    return GetRoot().contains(key);
}

Json Cache::GetValueByKey(const std::string& key) {
    const Json root = GetRoot();
    // A const operator[] needs the key to exist, which GetRoot guarantees for the marker.
    const Json& vars = root[kMarker];
    auto it = vars.find(key);
    return it == vars.end() ? Json() : *it;
}

void Cache::AddVariable(const std::string& key, const Json& value) {
    Json root = GetRoot();
    root[kMarker][key] = value;
    SaveCache(root);
}

void Cache::EraseVariable(const std::string& key) {
    Json root = GetRoot();
    root[kMarker].erase(key);
    SaveCache(root);
}

void Cache::AddNode(const Json& node, const std::string& key) {
    Json root = GetRoot();
    root[key] = node;
    SaveCache(root);
}

void Cache::RemoveNode(const std::string& key) {
    Json root = GetRoot();
    root.erase(key);
    SaveCache(root);
}

}  // namespace quill
