#pragma once
#include <string>

namespace quill {

// One name/value pair the tracking endpoint handed back. `ts` is part of the stored form but
// nothing fills it.
struct FunnelVar {
    std::string varName;
    std::string varValue;
    std::string ts;

    bool operator==(const FunnelVar&) const = default;
};

}  // namespace quill
