#pragma once
#include <optional>
#include <string_view>

namespace quill {

// What happened to an ad, sent with every ad event. The names travel as text to the tracking
// endpoint, so names and numbers are fixed.
enum class AdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6,
};

// "Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded".
const char* AdActionName(AdAction action);
std::optional<AdAction> AdActionFromName(std::string_view name);

}  // namespace quill
