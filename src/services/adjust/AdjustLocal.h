#pragma once
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/adjust/IAdjust.h"

namespace quill {

// The Adjust client the game runs with: it sends nothing anywhere and journals what it would
// have sent. It starts once, with an app token; calls made before that are kept (up to
// kMaxHeld) and sent when it starts, because the service's own object may wake after the
// objects that already track something. An event needs a token and ad revenue a source,
// otherwise the call is refused with an error, as the service does.
//
// `adidDelaySeconds` (unscaled) after start-up the service "answers": the device's ad id
// becomes known, waiting GetAdidAsync callers get it, and the attribution (an organic
// install) is reported. The id is stable per data folder (made from the device id).
class AdjustLocal : public IAdjust {
public:
    static constexpr size_t kMaxHeld = 1000;

    AdjustLocal() = default;
    AdjustLocal(const AdjustLocal&) = delete;
    AdjustLocal& operator=(const AdjustLocal&) = delete;
    ~AdjustLocal() override;

    void Initialize(const AdjustConfig& config) override;
    bool IsInitialized() const override { return started_; }
    void TrackEvent(const AdjustEvent& event) override;
    void TrackAdRevenue(const AdjustAdRevenue& adRevenue) override;
    std::string GetAdid() const override { return adid_; }
    void GetAdidAsync(std::function<void(const std::string& adid)> callback) override;
    AdjustAttribution GetAttribution() const override { return attribution_; }

    double adidDelaySeconds = 0.25;
    size_t heldCount() const { return held_.size(); }

    // The id this data folder's device gets: 32 lower-case hex digits.
    static std::string DeviceAdid();

private:
    void Send(nlohmann::ordered_json entry);
    void Answer();

    bool started_ = false;
    AdjustConfig config_;
    std::string adid_;
    AdjustAttribution attribution_;
    std::vector<nlohmann::ordered_json> held_;
    bool warnedFull_ = false;
    std::vector<std::function<void(const std::string&)>> adidWaiters_;
};

}  // namespace quill
