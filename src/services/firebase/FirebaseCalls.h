#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/firebase/FirebaseParameter.h"

namespace quill {

// The entries the Firebase clients journal (local) or record (double), built in one place.
// Parameters become one object, in the order given; an event without any has none.
class FirebaseCalls {
public:
    static constexpr const char* kService = "firebase";

    static nlohmann::ordered_json LogEvent(const std::string& name,
                                           const std::vector<FirebaseParameter>& parameters);
    static nlohmann::ordered_json SetUserProperty(const std::string& name,
                                                  const std::string& value);
    static nlohmann::ordered_json SetAnalyticsCollectionEnabled(bool enabled);
};

}  // namespace quill
