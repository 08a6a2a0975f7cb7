/*
 * Defines the enums used in GameAnalytics requests and settings, and overloads of NameOf that turn
 * them into text. The journal entries carry these texts rather than the numbers, so renaming one
 * changes what gets written and matched.
 */
#pragma once

namespace quill {

// The codes the analytics service takes, with the names it reports them by.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// The explicit numbers keep each code stable if the enumerators are reordered or new ones are
// inserted.
enum class GAAdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};

enum class GAAdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};

// The platforms its settings object keeps keys for.
enum class GAPlatform { Android, iOS };

// There is no default case, which lets compilers warn about an enumerator that is not handled.
// Undefined and values outside the enum both reach the final return.
inline const char* NameOf(GAProgressionStatus s) {
    switch (s) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
        case GAProgressionStatus::Undefined:
            break;
    }
    return "Undefined";
}

// A new action needs a case here, or it is reported as "Undefined".
inline const char* NameOf(GAAdAction a) {
    switch (a) {
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::RewardReceived:
            return "RewardReceived";
        case GAAdAction::Request:
            return "Request";
        case GAAdAction::Loaded:
            return "Loaded";
        case GAAdAction::Undefined:
            break;
    }
    return "Undefined";
}

inline const char* NameOf(GAAdType t) {
    switch (t) {
        case GAAdType::Video:
            return "Video";
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Playable:
            return "Playable";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::OfferWall:
            return "OfferWall";
        case GAAdType::Banner:
            return "Banner";
        case GAAdType::Undefined:
            break;
    }
    return "Undefined";
}

inline const char* NameOf(GAPlatform p) {
    // Anything but Android reads as "iOS", so a third platform would need its own branch.
    return p == GAPlatform::Android ? "Android" : "iOS";
}

}  // namespace quill
