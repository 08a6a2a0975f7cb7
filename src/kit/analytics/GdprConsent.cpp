/*
 * Translates two integer preferences into the consent state and back. Current and Answered read
 * separate keys.
 */
#include "kit/analytics/GdprConsent.h"

#include "engine/store/PlayerPrefs.h"

namespace quill {

GdprConsent::State GdprConsent::Current() {
    if (!PlayerPrefs::HasKey(kNeedGDPR)) return State::Unsettled;
    return PlayerPrefs::GetInt(kNeedGDPR) == 0 ? State::DoesNotApply : State::Applies;
}

bool GdprConsent::Answered() {
    return PlayerPrefs::HasKey(kGDPRAnswered) && PlayerPrefs::GetInt(kGDPRAnswered) == 1;
}

void GdprConsent::SaveDoesNotApply() {
    PlayerPrefs::SetInt(kNeedGDPR, 0);
}

void GdprConsent::SaveAccepted() {
    // The answer is written first, so when "NeedGDPR" first appears the answer belonging to it is
    // already stored.
    PlayerPrefs::SetInt(kGDPRAnswered, 1);
    PlayerPrefs::SetInt(kNeedGDPR, 1);
}

void GdprConsent::SaveNotAsked() {
    PlayerPrefs::SetInt(kGDPRAnswered, 0);
    PlayerPrefs::SetInt(kNeedGDPR, 1);
}

}  // namespace quill
