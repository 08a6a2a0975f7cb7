#pragma once

namespace quill {

// The ad formats the service serves. The simulated network serves the first four; the other two
// exist because revenue listeners subscribe to every format's events.
enum class MediationAdFormat {
    Interstitial,
    Rewarded,
    Banner,
    MRec,
    RewardedInterstitial,
    CrossPromo
};

// As journal entries and ad infos write it: "interstitial", "rewarded", "banner", "mrec",
// "rewardedInterstitial", "crossPromo".
inline const char* MediationAdFormatName(MediationAdFormat f) {
    switch (f) {
        case MediationAdFormat::Interstitial:
            return "interstitial";
        case MediationAdFormat::Rewarded:
            return "rewarded";
        case MediationAdFormat::Banner:
            return "banner";
        case MediationAdFormat::MRec:
            return "mrec";
        case MediationAdFormat::RewardedInterstitial:
            return "rewardedInterstitial";
        case MediationAdFormat::CrossPromo:
            return "crossPromo";
    }
    return "?";
}

}  // namespace quill
