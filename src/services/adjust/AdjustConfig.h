#pragma once
#include <functional>
#include <string>

#include "services/adjust/AdjustAttribution.h"

namespace quill {

enum class AdjustEnvironment { Sandbox, Production };

inline const char* NameOf(AdjustEnvironment e) {
    return e == AdjustEnvironment::Production ? "production" : "sandbox";
}

// What the attribution service starts with. The app token comes from the caller's settings.
struct AdjustConfig {
    std::string appToken;
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    // Called on the main thread, during a frame, whenever the attribution becomes known or
    // changes.
    std::function<void(const AdjustAttribution&)> attributionChanged;
};

}  // namespace quill
