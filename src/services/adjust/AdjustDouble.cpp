/*
 * Records each tracking call at once and leaves the answers to the test. Ad id callers wait in a
 * list until DeliverAdid moves them to ServiceQueue, which runs them in a later pass.
 */
#include "services/adjust/AdjustDouble.h"

#include <utility>

#include "services/adjust/AdjustCalls.h"
#include "services/core/ServiceQueue.h"

namespace quill {

AdjustDouble::~AdjustDouble() {
    // The queued attribution call holds a bare pointer to this object, so it must be gone before
    // the members are.
    ServiceQueue::Cancel(this);
}

void AdjustDouble::Initialize(const AdjustConfig& c) {
    log.Record(AdjustCalls::Initialize(c));
    config = c;
}

void AdjustDouble::TrackEvent(const AdjustEvent& event) {
    log.Record(AdjustCalls::TrackEvent(event));
}

void AdjustDouble::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    log.Record(AdjustCalls::TrackAdRevenue(adRevenue));
}

void AdjustDouble::GetAdidAsync(std::function<void(const std::string& adid)> callback) {
    if (!callback) return;
    if (!adidKnown) {
        waiters_.push_back(std::move(callback));
        return;
    }
    ServiceQueue::Post(this, "Adjust ad id callback",
                       [callback = std::move(callback), id = adid] { callback(id); });
}

void AdjustDouble::DeliverAdid() {
    adidKnown = true;
    for (auto& callback : std::exchange(waiters_, {}))
        ServiceQueue::Post(this, "Adjust ad id callback",
                           [callback = std::move(callback), id = adid] { callback(id); });
    // The ids above are copied when posted, but this call reads `config` and `attribution` when it
    // runs, so a change made in between is seen.
    if (config && config->attributionChanged)
        ServiceQueue::Post(this, "Adjust attribution callback",
                           [this] { config->attributionChanged(attribution); });
}

}  // namespace quill
