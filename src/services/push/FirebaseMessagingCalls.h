#pragma once
#include <nlohmann/json.hpp>

namespace quill {

// The entries the messaging clients journal (local) or record (double). The token itself is
// never in one: it addresses this device.
class FirebaseMessagingCalls {
public:
    static constexpr const char* kService = "messaging";

    static nlohmann::ordered_json GetToken() {
        return {{"service", kService}, {"call", "getToken"}};
    }
};

}  // namespace quill
