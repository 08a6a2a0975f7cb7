/*
 * Starts the Facebook service, or just activates the app when it is already running. On a first
 * start activation waits for InitCallback, which Init receives as a callback.
 */
#include "kit/analytics/FacebookHelpers.h"

#include "engine/core/Debug.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"

namespace quill {

void FacebookHelpers::Initialize() {
    const VornixSettings& settings = VornixSettings::Load();
    if (!settings.useFacebook) return;
    IFacebook& fb = Services::Facebook();
    if (fb.IsInitialized()) {
        fb.ActivateApp();
        return;
    }
    fb.Init(settings.facebookGameID, kLocale, &FacebookHelpers::InitCallback,
            &FacebookHelpers::OnHideUnity);
}

void FacebookHelpers::InitCallback() {
    IFacebook& fb = Services::Facebook();
    // Being called back does not prove success, so the state is checked again.
    if (fb.IsInitialized()) {
        fb.ActivateApp();
    } else {
        Debug::LogWarning(kInitFailed);
    }
}

void FacebookHelpers::OnHideUnity(bool) {}

}  // namespace quill
