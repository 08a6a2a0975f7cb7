#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/adjust/IAdjust.h"
#include "services/core/CallLog.h"

namespace quill {

// Scripted Adjust for unit tests: records every call in `log` (tracking calls even before
// Initialize, and refused ones too, exactly as made), never journals. The ad id is `adid`, known
// once the test calls DeliverAdid (or from the start with `adidKnown`); waiting callers get
// it in the next frame.
class AdjustDouble : public IAdjust {
public:
    AdjustDouble() = default;
    AdjustDouble(const AdjustDouble&) = delete;
    AdjustDouble& operator=(const AdjustDouble&) = delete;
    ~AdjustDouble() override;

    void Initialize(const AdjustConfig& config) override;
    bool IsInitialized() const override { return config.has_value(); }
    void TrackEvent(const AdjustEvent& event) override;
    void TrackAdRevenue(const AdjustAdRevenue& adRevenue) override;
    std::string GetAdid() const override { return adidKnown ? adid : ""; }
    void GetAdidAsync(std::function<void(const std::string& adid)> callback) override;
    AdjustAttribution GetAttribution() const override { return attribution; }

    // Makes the id known and hands it to waiting callers in the next frame; reports
    // `attribution` to the configuration's callback then too.
    void DeliverAdid();
    size_t waitingAdidCallers() const { return waiters_.size(); }

    std::string adid = "double-adid";
    bool adidKnown = false;
    AdjustAttribution attribution;
    // The configuration Initialize received, app token included (tests check it).
    std::optional<AdjustConfig> config;
    CallLog log;

private:
    std::vector<std::function<void(const std::string&)>> waiters_;
};

}  // namespace quill
