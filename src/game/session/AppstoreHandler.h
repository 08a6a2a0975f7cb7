#pragma once
#include <string>

#include "game/session/Singleton.h"

namespace quill {

// Opens an app's page in the store app through the native store-page plug-in; reached as
// Singleton<AppstoreHandler>::Instance().
class AppstoreHandler : public Singleton<AppstoreHandler> {
public:
    // Opens "market://details?id=" + appID. The identifier is percent-encoded, so it can only
    // ever name an app, never add to the address.
    void openAppInStore(const std::string& appID);
};

}  // namespace quill
