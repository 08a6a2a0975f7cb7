/*
 * Turns an object's activation into a request to the gateway, with one flag choosing the static or
 * the regular kind.
 */
#include "game/ads/InterstitialOnEnable.h"

#include "engine/core/Debug.h"
#include "game/ads/ConfigManager.h"

namespace quill {

void InterstitialOnEnable::OnEnable() {
    if (Intersitialstatic) {
        Debug::Log("show static inter");
        // Needs a live gateway: its Awake must have set `_instance` before this object is enabled.
        ConfigManager::_instance->ShowStaticInterstitial();
    } else {
        Debug::Log("show inter");
        ConfigManager::_instance->ShowInterstitial();
    }
}

void InterstitialOnEnable::InterstitialCallBack(const std::string& status, const std::string&,
                                                int) {
    // The match is exact: any status other than "success" logs the second message.
    Debug::Log(status == "success" ? "Success" : "Interstitial Failed");
}

namespace {
Registration<InterstitialOnEnable, Behaviour> interstitialOnEnableType(
    "InterstitialOnEnable", [](auto& t) {
        t.Field("Intersitialstatic", &InterstitialOnEnable::Intersitialstatic);
        t.Method("InterstitialCallBack", &InterstitialOnEnable::InterstitialCallBack);
    });
}  // namespace

}  // namespace quill
