#pragma once
#include <string>

namespace quill {

// The reward a rewarded ad grants once it has played.
struct MediationReward {
    std::string label;
    int amount = 0;
};

}  // namespace quill
