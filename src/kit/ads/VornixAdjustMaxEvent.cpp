/*
 * Turns paid ad impressions into attribution events and keeps the launch counters that go with
 * them. Awake fixes the order: tokens are filled in first because the bookkeeping may already send
 * a retention event, and the subscription comes last, once the stored rewarded count has been put
 * back to zero. From then on revenue events reach runCallback through one process-wide listener
 * that serves a single component at a time. Dates, sessions and rewarded views live in
 * PlayerPrefs, and the component's fields mirror what was last computed from them.
 */
#include "kit/ads/VornixAdjustMaxEvent.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "engine/store/PlayerPrefs.h"
#include "kit/ads/LaunchDates.h"
#include "kit/ads/RevenueSubscription.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"
#include "services/mediation/MediationService.h"

namespace quill {

namespace {

constexpr const char* kDateFirstCo = "dateFirstCo";
constexpr const char* kDateLastCo = "dateLastCo";
constexpr const char* kNbSession = "nbSession";
constexpr const char* kNbRV = "nbRV";
constexpr const char* kCurrency = "USD";

// The single subscription of the process and the component it serves. It sits outside the
// component so that the handler looks its owner up at each event instead of holding a pointer that
// could outlive it.
struct AdjustListener {
    RevenueSubscription subscription;
    Ref<VornixAdjustMaxEvent> owner;
};
AdjustListener& adjustListener() {
    static AdjustListener l;
    return l;
}

void Track(const std::string& token) {
    Services::Adjust().TrackEvent(AdjustEvent(token));
}

// The amount is 0 here; the impression's real revenue goes out separately, through TrackAdRevenue
// at the end of runCallback.
void TrackWithNoRevenue(const std::string& token) {
    AdjustEvent event(token);
    event.SetRevenue(0, kCurrency);
    Services::Adjust().TrackEvent(event);
}

}  // namespace

void VornixAdjustMaxEvent::Awake() {
    TakeTokensFromSettings();
    LaunchBookkeeping();
    Subscribe();
}

void VornixAdjustMaxEvent::TakeTokensFromSettings() {
    const nlohmann::json& tokens = VornixSettings::Load().adjustEventTokens;
    const TypeInfo* me = type();
    for (auto& [field, token] : tokens.items()) {
        // A settings key must equal a name registered below and belong to a string field:
        // "nbRV1Token" is accepted, while "nbRV1" is an integer milestone, so it is logged and
        // skipped. One bad entry does not stop the rest.
        const FieldInfo* f = me ? me->FindField(field) : nullptr;
        if (!f || f->type.kind != FieldType::Kind::String || !token.is_string()) {
            Debug::LogError("VornixSettings: adjustEventTokens names \"" + field +
                            "\", which is no event token of VornixAdjustMaxEvent, or its "
                            "token is not text");
            continue;
        }
        // A token set in the scene wins over the asset's.
        if (f->get(this).s.empty()) f->set(this, Value::String(token.get<std::string>()));
    }
}

void VornixAdjustMaxEvent::OnDestroy() {
    // The listening copy takes its handlers along, so nothing calls into a component that is
    // gone; a copy made later may listen instead.
    AdjustListener& l = adjustListener();
    // `subscribed` is static and therefore also true in a copy that never listened. Comparing the
    // owner's id keeps such a copy from removing the real listener when its scene unloads.
    if (subscribed && l.owner.rawId() == GetInstanceID()) {
        l.subscription.Clear();
        l.owner = nullptr;
        subscribed = false;
    }
}

// Callers check HasKey first, so the warning is about text that is present but unreadable.
// `legacy` tells the caller that the date was understood but is still stored in the old form.
VornixAdjustMaxEvent::StoredDate VornixAdjustMaxEvent::ReadDate(const std::string& key) {
    const std::string text = PlayerPrefs::GetString(key);
    if (auto at = LaunchDates::ParseStored(text)) return {at, false};
    // Old text is local time, so the device's present offset is applied: "25.03.2024 14:03:05" at
    // two hours ahead of UTC becomes 2024-03-25T12:03:05Z.
    if (auto at = LaunchDates::ParseLegacy(text, LaunchClock::UtcOffset())) {
        Debug::Log("VornixAdjustMaxEvent: \"" + key + "\" held \"" + text +
                   "\" from an older build; read as " + LaunchDates::Format(*at));
        return {at, true};
    }
    Debug::LogWarning("VornixAdjustMaxEvent: \"" + key + "\" holds \"" + text +
                      "\", which is no date this build can read; it counts from this launch");
    return {std::nullopt, false};
}

void VornixAdjustMaxEvent::LaunchBookkeeping() {
    // Taken once, so the stored dates and both day counts of this launch rest on the same instant.
    const LaunchClock::TimePoint now = LaunchClock::Now();
    const std::string nowText = LaunchDates::Format(now);

    if (PlayerPrefs::HasKey(kDateFirstCo)) {
        const StoredDate first = ReadDate(kDateFirstCo);
        if (first.at) {
            if (first.legacy) PlayerPrefs::SetString(kDateFirstCo, LaunchDates::Format(*first.at));
            // These are full 24-hour periods, not calendar days: after a first launch at 20:00 on
            // the 1st, a launch at 19:00 on the 2nd gives 0 and one at 21:00 gives 1.
            daysSinceFirstConnection = LaunchDates::WholeDays(*first.at, now);
            SendRetention(daysSinceFirstConnection);
        } else {
            // Day counting starts over without a retention event, but "playtime" is kept, unlike
            // on a true first launch.
            PlayerPrefs::SetString(kDateFirstCo, nowText);
            daysSinceFirstConnection = 0;
        }
    } else {
        PlayerPrefs::SetInt("playtime", 0);
        PlayerPrefs::SetString(kDateFirstCo, nowText);
        daysSinceFirstConnection = 0;
    }

    if (PlayerPrefs::HasKey(kDateLastCo)) {
        // The previous date has to be read before the next line overwrites it with this launch.
        const StoredDate last = ReadDate(kDateLastCo);
        PlayerPrefs::SetString(kDateLastCo, nowText);
        daysSinceLastConnection = last.at ? LaunchDates::WholeDays(*last.at, now) : 0;
    } else {
        PlayerPrefs::SetString(kDateLastCo, nowText);
        daysSinceLastConnection = 0;
    }

    // The session number restarts when at least one full day separates this launch from the
    // previous one. Launches at 9:00, at 12:00 and at 13:00 the next day give 0, 1 and 0.
    if (!PlayerPrefs::HasKey(kNbSession) || daysSinceLastConnection != 0) {
        PlayerPrefs::SetInt(kNbSession, 0);
        nbSessionToday = 0;
    } else {
        nbSessionToday = PlayerPrefs::GetInt(kNbSession) + 1;
        PlayerPrefs::SetInt(kNbSession, nbSessionToday);
    }

    // Rewarded milestones are counted from the latest bookkeeping run, not over the player's
    // lifetime.
    if (PlayerPrefs::HasKey(kNbRV)) PlayerPrefs::SetInt(kNbRV, 0);
    PlayerPrefs::SetInt("sessionLenght", 0);
}

void VornixAdjustMaxEvent::SendRetention(int days) {
    const std::string* token = nullptr;
    // Only the exact day counts: a player who comes back on days 2 and 4 gets no day-3 event.
    switch (days) {
        case 1:
            token = &AdjustTokenRet1;
            break;
        case 3:
            token = &AdjustTokenRet3;
            break;
        case 5:
            token = &AdjustTokenRet5;
            break;
        case 7:
            token = &AdjustTokenRet7;
            break;
        default:
            return;
    }
    const std::string key = "AdjustTokenRet" + std::to_string(days);
    if (PlayerPrefs::HasKey(key)) return;
    // The marker is written before the event is sent, so further launches on the same day return
    // above.
    PlayerPrefs::SetInt(key, days);
    Track(*token);
}

void VornixAdjustMaxEvent::Subscribe() {
    if (subscribed) {
        Debug::Log("Ignoring duplicate adjust max subscription");
        return;
    }
    MediationService::Get();
    AdjustListener& l = adjustListener();
    l.owner = this;
    l.subscription.Subscribe(MediationService::Current(),
                             [](const std::string& label, const MediationAdInfo& info) {
                                 // The handler captures nothing and asks the shared listener for
                                 // its owner, so an event that arrives when there is none is
                                 // dropped.
                                 if (VornixAdjustMaxEvent* owner = adjustListener().owner.get())
                                     owner->runCallback(label, info);
                             });
    subscribed = true;
    DontDestroyOnLoad(gameObject());
}

void VornixAdjustMaxEvent::runCallback(const std::string& format, const MediationAdInfo& adInfo) {
    if (format == "INTER") {
        TrackWithNoRevenue(AdjustEventInterID);
    } else if (format == "REWARDED") {
        const int count = PlayerPrefs::GetInt(kNbRV) + 1;
        PlayerPrefs::SetInt(kNbRV, count);
        nbRV = count;
        TrackWithNoRevenue(AdjustEventRewardedID);
        const std::pair<int32_t, const std::string*> milestones[] = {{nbRV1, &nbRV1Token},
                                                                     {nbRV2, &nbRV2Token},
                                                                     {nbRV3, &nbRV3Token},
                                                                     {nbRV4, &nbRV4Token},
                                                                     {nbRV5, &nbRV5Token}};
        for (const auto& [milestone, token] : milestones) {
            // Equality makes each milestone fire once as the count climbs by one: with the
            // defaults the 5th view sends nbRV1Token and the 6th sends nothing. If two milestones
            // hold the same number, the earlier entry wins.
            if (count == milestone) {
                Track(*token);
                break;
            }
        }
    }

    // Reached for every format, so banners and the other labels not handled above still report
    // their revenue.
    AdjustAdRevenue revenue("applovin_max_sdk");
    revenue.SetRevenue(adInfo.revenue, kCurrency);
    revenue.SetAdRevenueNetwork(adInfo.networkName);
    revenue.SetAdRevenueUnit(adInfo.adUnitId);
    revenue.SetAdRevenuePlacement(adInfo.placement);
    Services::Adjust().TrackAdRevenue(revenue);
}

namespace {
Registration<VornixAdjustMaxEvent, Behaviour> vornixAdjustMaxEventType(
    "VornixAdjustMaxEvent", [](auto& t) {
        using T = VornixAdjustMaxEvent;
        // These names double as the keys of `adjustEventTokens`; a token field without a line here
        // cannot be filled from the settings asset.
        t.Field("AdjustEventInterID", &T::AdjustEventInterID);
        t.Field("AdjustEventRewardedID", &T::AdjustEventRewardedID);
        t.Field("AdjustTokenRet1", &T::AdjustTokenRet1);
        t.Field("AdjustTokenRet3", &T::AdjustTokenRet3);
        t.Field("AdjustTokenRet5", &T::AdjustTokenRet5);
        t.Field("AdjustTokenRet7", &T::AdjustTokenRet7);
        t.Field("nbRV1", &T::nbRV1);
        t.Field("nbRV2", &T::nbRV2);
        t.Field("nbRV3", &T::nbRV3);
        t.Field("nbRV4", &T::nbRV4);
        t.Field("nbRV5", &T::nbRV5);
        t.Field("nbRV1Token", &T::nbRV1Token);
        t.Field("nbRV2Token", &T::nbRV2Token);
        t.Field("nbRV3Token", &T::nbRV3Token);
        t.Field("nbRV4Token", &T::nbRV4Token);
        t.Field("nbRV5Token", &T::nbRV5Token);
        t.Field("daysSinceFirstConnection", &T::daysSinceFirstConnection);
        t.Field("daysSinceLastConnection", &T::daysSinceLastConnection);
        t.Field("nbSessionToday", &T::nbSessionToday);
        t.Field("nbRV", &T::nbRV);
        t.StaticField("subscribed", &T::subscribed);
    });
}  // namespace

}  // namespace quill
