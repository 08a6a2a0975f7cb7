#pragma once
#include <string>

namespace quill {

// One paid ad impression as the mediation service reports it to the analytics service's
// subscription (revenue in `currency`, US dollars from our mediation service).
struct GameAnalyticsImpression {
    std::string adFormat;  // "INTER", "REWARDED", "BANNER", ...
    std::string network;
    std::string adUnitId;
    std::string placement;
    double revenue = 0;
    std::string currency = "USD";
};

}  // namespace quill
