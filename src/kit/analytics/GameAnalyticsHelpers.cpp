/*
 * Passes the kit's progression, design and ad events to the GameAnalytics client and sets that
 * client up from the settings asset. Initialize fills in the platform entries and log flags before
 * it starts the service. The event methods keep no state of their own; they choose the client
 * overload that fits the arguments and convert the kit's types on the way.
 */
#include "kit/analytics/GameAnalyticsHelpers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Application.h"
#include "kit/analytics/NumberText.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace quill {

// ToService casts the number straight across, so a code that differed between the two enums would
// silently report another action; these checks turn that into a build error.
static_assert(int(AdAction::Undefined) == int(GAAdAction::Undefined) &&
              int(AdAction::Clicked) == int(GAAdAction::Clicked) &&
              int(AdAction::Show) == int(GAAdAction::Show) &&
              int(AdAction::FailedShow) == int(GAAdAction::FailedShow) &&
              int(AdAction::RewardReceived) == int(GAAdAction::RewardReceived) &&
              int(AdAction::Request) == int(GAAdAction::Request) &&
              int(AdAction::Loaded) == int(GAAdAction::Loaded));
// The same guarantee for the ad types. A new enumerator needs its own line here, as the cast
// accepts it either way.
static_assert(int(AdType::Undefined) == int(GAAdType::Undefined) &&
              int(AdType::Video) == int(GAAdType::Video) &&
              int(AdType::RewardedVideo) == int(GAAdType::RewardedVideo) &&
              int(AdType::Playable) == int(GAAdType::Playable) &&
              int(AdType::Interstitial) == int(GAAdType::Interstitial) &&
              int(AdType::OfferWall) == int(GAAdType::OfferWall) &&
              int(AdType::Banner) == int(GAAdType::Banner));

void GameAnalyticsHelpers::Initialize() {
    const VornixSettings& s = VornixSettings::Load();
    const bool keysPresent =
        (!s.gameAnalyticsAndroidGameKey.empty() && !s.gameAnalyticsAndroidSecretKey.empty()) ||
        (!s.gameAnalyticsIosGameKey.empty() && !s.gameAnalyticsIosSecretKey.empty());
    // Checked before the first change to the platform list, so a throw leaves the settings as they
    // were.
    if (!GameAnalytics::Instance()) throw std::runtime_error(kNoSceneObject);

    AddOrUpdatePlatform(GAPlatform::iOS, s.gameAnalyticsIosGameKey, s.gameAnalyticsIosSecretKey);
    if (keysPresent) {
        AddOrUpdatePlatform(GAPlatform::Android, s.gameAnalyticsAndroidGameKey,
                            s.gameAnalyticsAndroidSecretKey);
    } else {
        RemovePlatform(GAPlatform::Android);
    }

    IGameAnalytics& ga = Services::GameAnalytics();
    // The service's own log lines are not wanted in a shipped game.
    ga.settings().infoLogBuild = false;
    ga.settings().verboseLogBuild = false;
    ga.SubscribeMaxImpressions();
    ga.Initialize();
}

void GameAnalyticsHelpers::AddOrUpdatePlatform(GAPlatform platform, const std::string& gameKey,
                                               const std::string& secretKey) {
    GameAnalyticsSettings& settings = Services::GameAnalytics().settings();
    if (settings.IndexOf(platform) < 0) settings.AddPlatform(platform);
    // Looked up again because the index is negative until the platform has been added. The three
    // updates below all go to this one entry, so calling the method twice refreshes the entry and
    // adds no second one.
    const int index = settings.IndexOf(platform);
    settings.UpdateGameKey(index, gameKey);
    settings.UpdateSecretKey(index, secretKey);
    settings.UpdateBuild(index, Application::version);
}

void GameAnalyticsHelpers::RemovePlatform(GAPlatform platform) {
    GameAnalyticsSettings& settings = Services::GameAnalytics().settings();
    const int index = settings.IndexOf(platform);
    // A platform without an entry has a negative index, and removing it does nothing.
    if (index >= 0) settings.RemovePlatformAtIndex(index);
}

GAProgressionStatus GameAnalyticsHelpers::StatusOf(const std::string& statusString) {
    std::string lower = statusString;
    // tolower is undefined for negative values other than EOF, so each character goes in as
    // unsigned char. "Complete" and "COMPLETE" both become "complete".
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "complete") return GAProgressionStatus::Complete;
    if (lower == "fail") return GAProgressionStatus::Fail;
    // The match is on the whole word: "completed", "failed" and an empty text all end up as Start.
    return GAProgressionStatus::Start;
}

void GameAnalyticsHelpers::ProgressionEvent(const std::string& statusString,
                                            const std::string& level, const std::string& subLevel,
                                            int score) {
    IGameAnalytics& ga = Services::GameAnalytics();
    // -1 is the mark for no score, so a real score of -1 cannot be sent; 0 is sent like other
    // scores.
    if (score == -1) {
        ga.NewProgressionEvent(StatusOf(statusString), level, subLevel);
    } else {
        ga.NewProgressionEvent(StatusOf(statusString), level, subLevel, score);
    }
}

void GameAnalyticsHelpers::NewDesignEvent(const std::string& eventId,
                                          const std::string& eventValue) {
    IGameAnalytics& ga = Services::GameAnalytics();
    // The empty text is handled first, so it never reaches the number parser or leaves a trailing
    // ":" on the id. With the id "Level", the value "hard" is sent as "Level:hard", while a text
    // that ParseFloat accepts keeps the id "Level" and travels as the number.
    if (eventValue.empty()) {
        ga.NewDesignEvent(eventId);
    } else if (auto number = NumberText::ParseFloat(eventValue)) {
        ga.NewDesignEvent(eventId, double(*number));
    } else {
        ga.NewDesignEvent(eventId + ":" + eventValue);
    }
}

void GameAnalyticsHelpers::NewDesignEvent(const std::string& eventId,
                                          const nlohmann::json& customFields, float eventValue) {
    // The value is sent even when it is 0, unlike the text overload, which can send the id alone.
    // The final false asks for the fields not to be merged.
    Services::GameAnalytics().NewDesignEvent(eventId, double(eventValue), customFields, false);
}

void GameAnalyticsHelpers::NewAdEvent(AdAction adAction, AdType adType,
                                      const std::string& adSdkName,
                                      const std::string& adPlacement) {
    Services::GameAnalytics().NewAdEvent(ToService(adAction), ToService(adType), adSdkName,
                                         adPlacement);
}

}  // namespace quill
