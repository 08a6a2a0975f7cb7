/*
 * Forwards the static remote-config calls to RemoteConfigHelpers and, when the component awakes,
 * hands the notification manager three callbacks built on the same helpers. Manager and game
 * therefore share one set of registered keys and fetched values. Awake initializes the helpers
 * before it installs the callbacks, so they are ready by the time the manager can call them.
 */
#include "kit/analytics/VornixRemoteConfig.h"

#include "engine/script/TypeInfo.h"
#include "kit/analytics/VornixNotifsManager.h"

namespace quill {

void VornixRemoteConfig::Awake() {
    RemoteConfigHelpers::Initialize();
    // The notification manager asks for its own switch and its own fetch.
    VornixNotifsManager::SetRemoteConfig({
        [](const std::string& key, int defaultValue) {
            // The helper takes a list of pairs, so the single key travels as a one-entry list. A
            // key registered before throws here too, so the manager's switch must not also be
            // registered elsewhere.
            RemoteConfigHelpers::SetDefaultValues(
                std::vector<std::pair<std::string, Json>>{{key, Json(defaultValue)}});
        },
        [](std::function<void()> callback) { FetchValues(std::move(callback)); },
        [](const std::string& key) { return RemoteConfigHelpers::ValueText(GetValueByKey(key)); },
    });
}

void VornixRemoteConfig::SetDefaultValues(
    const std::vector<std::pair<std::string, Json>>& defaultValues) {
    RemoteConfigHelpers::SetDefaultValues(defaultValues);
}

void VornixRemoteConfig::SetDefaultValues(const std::map<std::string, Json>& defaultValues) {
    RemoteConfigHelpers::SetDefaultValues(defaultValues);
}

void VornixRemoteConfig::FetchValues(RemoteConfigHelpers::Callback callback) {
    RemoteConfigHelpers::FetchVariables(std::move(callback));
}

const std::map<std::string, VornixRemoteConfig::Json>& VornixRemoteConfig::GetValuesDictionary() {
    return RemoteConfigHelpers::GetValuesDictionary();
}

VornixRemoteConfig::Json VornixRemoteConfig::GetValueByKey(const std::string& key) {
    return RemoteConfigHelpers::GetValueByKey(key);
}

namespace {
Registration<VornixRemoteConfig, Behaviour> vornixRemoteConfigType("VornixRemoteConfig",
                                                                   [](auto&) {});
}  // namespace

}  // namespace quill
