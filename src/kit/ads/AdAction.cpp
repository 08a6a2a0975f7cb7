/*
 * Converts ad actions to text and back through one table, so both directions agree; a new action
 * needs a row and a larger array size.
 */
#include "kit/ads/AdAction.h"

#include <array>
#include <utility>

namespace quill {

namespace {
constexpr std::array<std::pair<AdAction, const char*>, 7> kActionNames = {{
    {AdAction::Undefined, "Undefined"},
    {AdAction::Clicked, "Clicked"},
    {AdAction::Show, "Show"},
    {AdAction::FailedShow, "FailedShow"},
    {AdAction::RewardReceived, "RewardReceived"},
    {AdAction::Request, "Request"},
    {AdAction::Loaded, "Loaded"},
}};
}  // namespace

const char* AdActionName(AdAction action) {
    for (const auto& [a, name] : kActionNames)
        if (a == action) return name;
    // Reached only by a value without a row in the table.
    return "Undefined";
}

// An unknown name gives nothing, which keeps it apart from the valid name "Undefined"; case must
// match.
std::optional<AdAction> AdActionFromName(std::string_view name) {
    for (const auto& [a, n] : kActionNames)
        if (name == n) return a;
    return std::nullopt;
}

}  // namespace quill
