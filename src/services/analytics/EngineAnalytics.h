#pragma once
#include <memory>

#include "services/analytics/IEngineAnalytics.h"

namespace quill {

// Which engine analytics client is current: the local one (journaling) unless something else
// was installed. Fetch it at each use. Main thread only.
class EngineAnalytics {
public:
    static IEngineAnalytics& Get();
    static void Install(std::unique_ptr<IEngineAnalytics> client);  // nullptr: local again
    static void Reset() { Install(nullptr); }
};

}  // namespace quill
