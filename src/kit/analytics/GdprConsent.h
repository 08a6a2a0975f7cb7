#pragma once

namespace quill {

// The player's consent as the persistent store keeps it: "NeedGDPR" (absent: never settled;
// 0: consent rules do not apply; 1: they apply) and "GDPRAnswered" (1: the player accepted the
// consent panel; 0: not asked). The bootstrap writes one of the three outcomes when the
// mediation service reports whether consent applies. Static, main thread only.
class GdprConsent {
public:
    static constexpr const char* kNeedGDPR = "NeedGDPR";
    static constexpr const char* kGDPRAnswered = "GDPRAnswered";

    enum class State { Unsettled, DoesNotApply, Applies };

    // Unsettled while "NeedGDPR" is absent; a value other than 0 or 1 counts as Applies.
    static State Current();
    // "GDPRAnswered" is present and 1.
    static bool Answered();

    // Consent rules do not apply: "NeedGDPR" := 0.
    static void SaveDoesNotApply();
    // The player accepted the panel: "GDPRAnswered" := 1, then "NeedGDPR" := 1.
    static void SaveAccepted();
    // Consent applies but the panel is off: "GDPRAnswered" := 0, then "NeedGDPR" := 1.
    static void SaveNotAsked();
};

}  // namespace quill
