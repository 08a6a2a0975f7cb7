#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "kit/analytics/RemoteConfigHelpers.h"

namespace quill {

// The remote-config facade: a first-scene component that makes RemoteConfigHelpers ready when
// it is created (and plugs the remote configuration into VornixNotifsManager), and static
// operations forwarding to it. Main thread only.
class VornixRemoteConfig : public Behaviour {
public:
    using Json = RemoteConfigHelpers::Json;

    void Awake() override;

    // Registers the switches and their defaults; a key registered before throws.
    static void SetDefaultValues(const std::vector<std::pair<std::string, Json>>& defaultValues);
    static void SetDefaultValues(const std::map<std::string, Json>& defaultValues);
    // One request; `callback` runs once when it is over, fetched or not.
    static void FetchValues(RemoteConfigHelpers::Callback callback);
    static const std::map<std::string, Json>& GetValuesDictionary();
    // Null for an empty key; a key never registered throws std::out_of_range.
    static Json GetValueByKey(const std::string& key);
};

}  // namespace quill
