#pragma once
#include <string>

namespace quill {

// What the mediation service tells about one ad with its events.
struct MediationAdInfo {
    std::string adUnitId;
    std::string format;  // MediationAdFormatName
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars, for revenue-paid events
};

}  // namespace quill
