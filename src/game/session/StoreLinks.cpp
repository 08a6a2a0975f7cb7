/*
 * Joins fixed market prefixes to an app id or to Application's fields, which are read afresh on
 * each call.
 */
#include "game/session/StoreLinks.h"

#include "engine/core/Application.h"

namespace quill {

std::string StoreLinks::DetailsPage(const std::string& appId) {
    return kDetailsPrefix + appId;
}

std::string StoreLinks::ThisApp() {
    return DetailsPage(Application::identifier);
}

std::string StoreLinks::PublisherApps() {
    return "market://search?q=pub:" + Application::companyName;
}

}  // namespace quill
