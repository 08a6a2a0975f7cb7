/*
 * Each handler opens the profile first and then records an event named after its button; both
 * calls are static, so the component needs no state or scene references.
 */
#include "game/social/SocialButton.h"

#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixFB.h"

namespace quill {

void SocialButton::LinkInsta() {
    VornixFB::LinkToInstagram();
    VornixAnalytics::NewDesignEvent("InstagramButton", "");
}

void SocialButton::LinkTwitter() {
    VornixFB::LinkToTwitter();
    VornixAnalytics::NewDesignEvent("TwitterButton", "");
}

namespace {
Registration<SocialButton, Behaviour> socialButtonType("SocialButton", [](auto& t) {
    t.Method("LinkInsta", &SocialButton::LinkInsta);
    t.Method("LinkTwitter", &SocialButton::LinkTwitter);
});
}  // namespace

}  // namespace quill
