/*
 * Turns GameAnalytics requests into ordered JSON objects without keeping any state. Every builder
 * starts from the same two identifying keys and appends its arguments in a fixed order, using
 * NameOf to write enum values as text. The results go to Journal::Append or a call log.
 */
#include "services/gameanalytics/GameAnalyticsCalls.h"

#include "services/journal/Journal.h"

namespace quill {

namespace {
// The nested pairs become an object, and ordered_json keeps insertion order, so keys added later
// follow these two.
nlohmann::ordered_json Entry(const char* call) {
    return {{"service", GameAnalyticsCalls::kService}, {"call", call}};
}
}  // namespace

nlohmann::ordered_json GameAnalyticsCalls::Initialize(
    const GameAnalyticsSettings::Platform& platform) {
    auto e = Entry("initialize");
    e["platform"] = NameOf(platform.platform);
    // A key "abc" is written as "***" and an empty one stays empty, so the entry still shows
    // whether a key was set.
    e["gameKey"] = Journal::MaskSecret(platform.gameKey);
    e["secretKey"] = Journal::MaskSecret(platform.secretKey);
    e["build"] = platform.build;
    return e;
}

nlohmann::ordered_json GameAnalyticsCalls::Progression(
    GAProgressionStatus status, const std::string& progression01,
    const std::optional<std::string>& progression02, std::optional<int> score) {
    auto e = Entry("progression");
    e["status"] = NameOf(status);
    e["progression01"] = progression01;
    if (progression02) e["progression02"] = *progression02;
    // The test is for presence, not value: a score of 0 is written, an absent one leaves no key.
    if (score) e["score"] = *score;
    return e;
}

nlohmann::ordered_json GameAnalyticsCalls::Design(const std::string& eventId,
                                                  std::optional<double> value,
                                                  const std::optional<nlohmann::json>& customFields,
                                                  bool mergeFields) {
    auto e = Entry("design");
    e["eventId"] = eventId;
    if (value) e["value"] = *value;
    if (customFields) {
        // Going through text converts the sorted json type into the ordered one; the custom fields
        // therefore come out in alphabetical order.
        e["customFields"] = nlohmann::ordered_json::parse(customFields->dump());
        e["mergeFields"] = mergeFields;
    }
    return e;
}

nlohmann::ordered_json GameAnalyticsCalls::Ad(GAAdAction adAction, GAAdType adType,
                                              const std::string& adSdkName,
                                              const std::string& adPlacement) {
    auto e = Entry("ad");
    e["adAction"] = NameOf(adAction);
    e["adType"] = NameOf(adType);
    e["adSdkName"] = adSdkName;
    e["adPlacement"] = adPlacement;
    return e;
}

nlohmann::ordered_json GameAnalyticsCalls::Impression(const GameAnalyticsImpression& impression) {
    auto e = Entry("impression");
    e["adFormat"] = impression.adFormat;
    e["network"] = impression.network;
    e["adUnitId"] = impression.adUnitId;
    e["placement"] = impression.placement;
    e["revenue"] = impression.revenue;
    e["currency"] = impression.currency;
    return e;
}

}  // namespace quill
