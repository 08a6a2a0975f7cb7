#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "services/mediation/ConsentDialogState.h"

namespace quill {

// How the simulated ad network behaves. Read from the "adNetwork" object of the kit's settings
// asset (content/resources/VornixSettings.json), so one file configures a build; a scenario's
// "settings" override the block ("adNetwork": {...}) or single values as "adNetwork.<name>"
// ("adNetwork.fillRate": 0.5). Times are unscaled seconds.
class SimulatedAdNetworkSettings {
public:
    static constexpr const char* kAssetName = "VornixSettings";
    static constexpr const char* kBlock = "adNetwork";

    double fillRate = 1.0;      // chance that a load fills, 0..1
    double latency = 1.0;       // from a load request to its outcome
    bool reward = true;         // a rewarded ad that has played grants its reward
    double playTime = 3.0;      // how long a full-screen ad plays (the rewarded countdown)
    double initLatency = 0.25;  // from InitializeSdk to the SDK-initialised event
    double revenue = 0.002;     // US dollars per impression
    double bannerRetry = 30.0;  // a banner or MREC whose load failed loads again after this
    ConsentDialogState consentDialogState = ConsentDialogState::DoesNotApply;
    uint64_t seed = 1;
    std::string networkName = "SimulatedNetwork";

    // The asset's block with the run's overrides. A missing block keeps the defaults; a missing
    // asset, unknown names or values of the wrong kind throw ContentError naming the file and
    // the field ("adNetwork.fillRate").
    static SimulatedAdNetworkSettings Load();
    // The same from a parsed block; `source` names the file in messages.
    static SimulatedAdNetworkSettings FromJson(const nlohmann::json& block,
                                               const std::string& source,
                                               bool withOverrides = true);
};

}  // namespace quill
