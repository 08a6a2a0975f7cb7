/*
 * Keeps the platform entries in a plain vector, addressed by index for edits and by platform for
 * lookups. Edits go through At, which throws for an index outside the vector.
 */
#include "services/gameanalytics/GameAnalyticsSettings.h"

#include <stdexcept>

namespace quill {

namespace {
GameAnalyticsSettings::Platform& At(std::vector<GameAnalyticsSettings::Platform>& platforms,
                                    int index) {
    if (index < 0 || size_t(index) >= platforms.size())
        throw std::out_of_range("GameAnalytics settings: no platform entry at index " +
                                std::to_string(index));
    return platforms[size_t(index)];
}
}  // namespace

int GameAnalyticsSettings::IndexOf(GAPlatform platform) const {
    // The first match wins: with Android at 0 and 2, the result is 0.
    for (size_t i = 0; i < platforms.size(); ++i)
        if (platforms[i].platform == platform) return int(i);
    return -1;
}

void GameAnalyticsSettings::AddPlatform(GAPlatform platform) {
    platforms.push_back({platform, "", "", ""});
}

void GameAnalyticsSettings::RemovePlatformAtIndex(int index) {
    // Called only for its range check, since erasing past the end is undefined. Entries behind the
    // removed one move down, so index 2 becomes 1 after removing 0.
    At(platforms, index);
    platforms.erase(platforms.begin() + index);
}

void GameAnalyticsSettings::UpdateGameKey(int index, const std::string& gameKey) {
    At(platforms, index).gameKey = gameKey;
}

void GameAnalyticsSettings::UpdateSecretKey(int index, const std::string& secretKey) {
    At(platforms, index).secretKey = secretKey;
}

void GameAnalyticsSettings::UpdateBuild(int index, const std::string& build) {
    At(platforms, index).build = build;
}

const GameAnalyticsSettings::Platform* GameAnalyticsSettings::Find(GAPlatform platform) const {
    int i = IndexOf(platform);
    // The pointer refers into the vector; adding or removing a platform can invalidate it.
    return i < 0 ? nullptr : &platforms[size_t(i)];
}

}  // namespace quill
