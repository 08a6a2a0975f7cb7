/*
 * Puts one handler on six revenue events and keeps an undo step for each. The service is held
 * weakly, so a subscription does not keep it alive.
 */
#include "kit/ads/RevenueSubscription.h"

#include <utility>

#include "services/mediation/IMediationService.h"

namespace quill {

void RevenueSubscription::Subscribe(const std::shared_ptr<IMediationService>& service,
                                    Handler handler) {
    Clear();
    if (!service || !handler) return;
    service_ = service;
    const std::pair<MediationAdEvents*, const char*> formats[] = {
        {&service->interstitial, "INTER"}, {&service->banner, "BANNER"},
        {&service->rewarded, "REWARDED"},  {&service->crossPromo, "XPROMO"},
        {&service->mrec, "MREC"},          {&service->rewardedInterstitial, "REWARDED_INTER"},
    };
    for (auto [events, label] : formats) {
        auto& event = events->revenuePaid;
        const int id = event.Add([handler, label = std::string(label)](
                                     const std::string& adUnitId, const MediationAdInfo& info) {
            // Info that already names its unit goes on as it is; only the other case pays for a
            // copy.
            if (!info.adUnitId.empty()) return handler(label, info);
            MediationAdInfo filled = info;
            filled.adUnitId = adUnitId;
            handler(label, filled);
        });
        undo_.push_back([&event, id] { event.Remove(id); });
    }
}

void RevenueSubscription::Clear() {
    // The undo steps hold references into the service's events, so they may run only while it
    // lives.
    if (!service_.expired())
        for (auto& u : undo_) u();
    undo_.clear();
    service_.reset();
}

}  // namespace quill
