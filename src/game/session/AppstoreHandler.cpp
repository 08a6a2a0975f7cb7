#include "game/session/AppstoreHandler.h"

#include <cctype>
#include <cstdio>

#include "game/session/StoreLinks.h"
#include "services/storepage/StorePage.h"

namespace quill {

namespace {
// Unreserved characters (letters, digits, "-._~") stay; every other byte becomes %XX.
std::string PercentEncoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

void AppstoreHandler::openAppInStore(const std::string& appID) {
    // The engine has no editor mode, so the plug-in is always there.
    StorePage::Get().OpenInAppStore(StoreLinks::DetailsPage(PercentEncoded(appID)));
}

namespace {
Registration<AppstoreHandler, Behaviour> appstoreType("AppstoreHandler", [](auto& t) {
    t.Method("openAppInStore", &AppstoreHandler::openAppInStore);
});
}  // namespace

}  // namespace quill
