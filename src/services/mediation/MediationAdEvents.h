#pragma once
#include <string>

#include "services/mediation/MediationAdInfo.h"
#include "services/mediation/MediationErrorInfo.h"
#include "services/mediation/MediationEvent.h"
#include "services/mediation/MediationReward.h"

namespace quill {

// The events of one ad format. Every event carries the ad unit id first. Formats use the ones
// that make sense for them: full-screen ads never expand, banners are never rewarded.
struct MediationAdEvents {
    explicit MediationAdEvents(const std::string& format)
        : loaded(format + " loaded"),
          loadFailed(format + " load failed"),
          displayed(format + " displayed"),
          displayFailed(format + " display failed"),
          hidden(format + " hidden"),
          clicked(format + " clicked"),
          revenuePaid(format + " revenue paid"),
          rewardReceived(format + " reward received"),
          expanded(format + " expanded"),
          collapsed(format + " collapsed") {}

    MediationEvent<std::string, MediationAdInfo> loaded;
    MediationEvent<std::string, MediationErrorInfo> loadFailed;
    MediationEvent<std::string, MediationAdInfo> displayed;
    MediationEvent<std::string, MediationErrorInfo, MediationAdInfo> displayFailed;
    MediationEvent<std::string, MediationAdInfo> hidden;
    MediationEvent<std::string, MediationAdInfo> clicked;
    MediationEvent<std::string, MediationAdInfo> revenuePaid;
    MediationEvent<std::string, MediationReward, MediationAdInfo> rewardReceived;
    MediationEvent<std::string, MediationAdInfo> expanded;
    MediationEvent<std::string, MediationAdInfo> collapsed;
};

}  // namespace quill
