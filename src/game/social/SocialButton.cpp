#include "game/social/SocialButton.h"

#include <utility>

#include "engine/core/Debug.h"
#include "kit/analytics/VornixAnalytics.h"

namespace quill {

namespace {

struct KitLinks {
    SocialButton::KitLink instagram;
    SocialButton::KitLink twitter;
};

KitLinks& links() {
    static auto* l = new KitLinks;
    return *l;
}

void Run(const SocialButton::KitLink& link, const char* what) {
    if (link) {
        link();
    } else {
        Debug::LogError(std::string("VornixFB.") + what + " is not installed");
    }
}

}  // namespace

void SocialButton::SetKitLinks(KitLink linkToInstagram, KitLink linkToTwitter) {
    links() = {std::move(linkToInstagram), std::move(linkToTwitter)};
}

void SocialButton::LinkInsta() {
    Run(links().instagram, "LinkToInstagram");
    VornixAnalytics::NewDesignEvent("InstagramButton", "");
}

void SocialButton::LinkTwitter() {
    Run(links().twitter, "LinkToTwitter");
    VornixAnalytics::NewDesignEvent("TwitterButton", "");
}

namespace {
Registration<SocialButton, Behaviour> socialButtonType("SocialButton", [](auto& t) {
    t.Method("LinkInsta", &SocialButton::LinkInsta);
    t.Method("LinkTwitter", &SocialButton::LinkTwitter);
});
}  // namespace

}  // namespace quill
