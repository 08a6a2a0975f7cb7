/*
 * Keeps the run's overrides in one process-wide map, created on first use and shared by the static
 * methods. Find and All hand out views into that map, so a pointer from Find must not be kept past
 * Clear.
 */
#include "engine/runner/RunSettings.h"

namespace quill {
namespace {
std::map<std::string, nlohmann::json>& settings() {
    static std::map<std::string, nlohmann::json> s;
    return s;
}
}  // namespace

void RunSettings::Set(const std::string& key, nlohmann::json value) {
    settings()[key] = std::move(value);
}

const nlohmann::json* RunSettings::Find(const std::string& key) {
    auto it = settings().find(key);
    return it == settings().end() ? nullptr : &it->second;
}

nlohmann::json RunSettings::Get(const std::string& key, nlohmann::json fallback) {
    const nlohmann::json* v = Find(key);
    return v ? *v : fallback;
}

const std::map<std::string, nlohmann::json>& RunSettings::All() {
    return settings();
}

void RunSettings::Clear() {
    settings().clear();
}

}  // namespace quill
