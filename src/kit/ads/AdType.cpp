/*
 * Maps ad types to their text names and back through one table, so both directions agree; a type
 * outside the table reads as "Undefined", an unknown name as nullopt.
 */
#include "kit/ads/AdType.h"

#include <array>
#include <utility>

namespace quill {

namespace {
constexpr std::array<std::pair<AdType, const char*>, 7> kTypeNames = {{
    {AdType::Undefined, "Undefined"},
    {AdType::Video, "Video"},
    {AdType::RewardedVideo, "RewardedVideo"},
    {AdType::Playable, "Playable"},
    {AdType::Interstitial, "Interstitial"},
    {AdType::OfferWall, "OfferWall"},
    {AdType::Banner, "Banner"},
}};
}  // namespace

const char* AdTypeName(AdType type) {
    for (const auto& [t, name] : kTypeNames)
        if (t == type) return name;
    return "Undefined";
}

// The match is exact, including case: "banner" finds nothing.
std::optional<AdType> AdTypeFromName(std::string_view name) {
    for (const auto& [t, n] : kTypeNames)
        if (name == n) return t;
    return std::nullopt;
}

}  // namespace quill
