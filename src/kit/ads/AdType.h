#pragma once
#include <optional>
#include <string_view>

namespace quill {

// Which kind of ad an ad event is about. The names travel as text to the tracking endpoint, so
// names and numbers are fixed. The wrapper reports the medium rectangle as Undefined.
enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
};

// "Undefined", "Video", "RewardedVideo", "Playable", "Interstitial", "OfferWall", "Banner".
const char* AdTypeName(AdType type);
std::optional<AdType> AdTypeFromName(std::string_view name);

}  // namespace quill
