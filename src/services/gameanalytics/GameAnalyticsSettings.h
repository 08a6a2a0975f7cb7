#pragma once
#include <string>
#include <vector>

#include "services/gameanalytics/GameAnalyticsTypes.h"

namespace quill {

// The analytics service's settings object: one entry of game key, secret key and build per
// platform, and its two log switches. Callers fill it from the game's settings asset before
// Initialize; nothing here holds a key of its own.
struct GameAnalyticsSettings {
    struct Platform {
        GAPlatform platform;
        std::string gameKey;
        std::string secretKey;
        std::string build;
    };

    std::vector<Platform> platforms;
    // Event lines in the log, and the details of start-up as well.
    bool infoLogBuild = true;
    bool verboseLogBuild = false;

    // Index of the platform's entry, or -1.
    int IndexOf(GAPlatform platform) const;
    // Appends an empty entry for the platform (a second one is allowed, as in the service).
    void AddPlatform(GAPlatform platform);
    void RemovePlatformAtIndex(int index);
    // These throw std::out_of_range for an index without an entry.
    void UpdateGameKey(int index, const std::string& gameKey);
    void UpdateSecretKey(int index, const std::string& secretKey);
    void UpdateBuild(int index, const std::string& build);

    const Platform* Find(GAPlatform platform) const;
};

}  // namespace quill
