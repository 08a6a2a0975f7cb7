/*
 * Records the press before handing url to the platform, so the event does not depend on whether
 * the page opens.
 */
#include "game/social/UrlButton.h"

#include "engine/core/Application.h"
#include "kit/analytics/VornixAnalytics.h"

namespace quill {

void UrlButton::OpenURL() {
    VornixAnalytics::NewDesignEvent("", "");
    Application::OpenURL(url);
}

namespace {
Registration<UrlButton, Behaviour> urlButtonType("UrlButton", [](auto& t) {
    t.Field("url", &UrlButton::url);
    t.Method("OpenURL", &UrlButton::OpenURL);
});
}  // namespace

}  // namespace quill
