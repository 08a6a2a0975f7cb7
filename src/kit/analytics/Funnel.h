#pragma once
#include <string>
#include <vector>

#include "kit/analytics/FunnelVar.h"

namespace quill {

// The funnel store as saved in "Funnel.json": every pair in arrival order. `ts` is never filled.
struct Funnel {
    std::vector<FunnelVar> funnelVars;
    std::string ts;

    bool operator==(const Funnel&) const = default;
};

}  // namespace quill
