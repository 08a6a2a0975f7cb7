#pragma once
#include <functional>
#include <string>

#include "services/adjust/AdjustAdRevenue.h"
#include "services/adjust/AdjustAttribution.h"
#include "services/adjust/AdjustConfig.h"
#include "services/adjust/AdjustEvent.h"

namespace quill {

// The Adjust attribution client as the game and the kit use it: start-up, events, ad revenue,
// and the device's ad id. Reached through Services::Adjust().
class IAdjust {
public:
    virtual ~IAdjust() = default;

    virtual void Initialize(const AdjustConfig& config) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void TrackEvent(const AdjustEvent& event) = 0;
    virtual void TrackAdRevenue(const AdjustAdRevenue& adRevenue) = 0;

    // The service's id for this device: empty until the service has answered once after
    // start-up, then the same on every run.
    virtual std::string GetAdid() const = 0;
    // Hands the id over on the main thread in a later frame, once known.
    virtual void GetAdidAsync(std::function<void(const std::string& adid)> callback) = 0;
    // Empty until known.
    virtual AdjustAttribution GetAttribution() const = 0;
};

}  // namespace quill
