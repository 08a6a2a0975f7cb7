#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/mediation/MediationAdInfo.h"

namespace quill {

class IMediationService;

// One listener on the revenue-paid events of all six ad formats of the mediation service, each
// handed on with the kit's label for its format: "INTER", "BANNER", "REWARDED", "XPROMO",
// "MREC", "REWARDED_INTER". The ad info's unit id is filled from the event when the info lacks
// one. Clear (or destruction) takes the handlers off again, unless the service is gone already.
class RevenueSubscription {
public:
    using Handler = std::function<void(const std::string& label, const MediationAdInfo& adInfo)>;

    RevenueSubscription() = default;
    RevenueSubscription(const RevenueSubscription&) = delete;
    RevenueSubscription& operator=(const RevenueSubscription&) = delete;
    ~RevenueSubscription() { Clear(); }

    // Replaces any earlier subscription of this object.
    void Subscribe(const std::shared_ptr<IMediationService>& service, Handler handler);
    void Clear();
    bool active() const { return !undo_.empty(); }

private:
    std::weak_ptr<IMediationService> service_;
    std::vector<std::function<void()>> undo_;
};

}  // namespace quill
