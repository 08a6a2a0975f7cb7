/*
 * Runs the consent panel from its toggles to its confirmation. CheckToggle keeps the count that
 * unlocks the button, and ValidateGDPR passes the confirmation on and hides the panel.
 */
#include "kit/analytics/GPDRpanelManager.h"

#include "engine/core/Debug.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

void GPDRpanelManager::Awake() {
    if (GPDRpanelManager* live = _instance.get(); live && live != this) {
        Destroy(this);
        return;
    }
    _instance = this;
    // The panel sits under the kit's object; keeping the root alive keeps the panel.
    DontDestroyOnLoad(transform()->root()->gameObject());
}

void GPDRpanelManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; comparing ids keeps it from clearing
    // the live instance.
    if (_instance.rawId() == GetInstanceID()) _instance = nullptr;
}

void GPDRpanelManager::CheckToggle(bool value) {
    // The count moves by one per call, so each call must stand for a real change: from 2,
    // switching one on gives 3 and unlocks the button, switching it off again gives 2 and locks
    // it.
    activeButton += value ? 1 : -1;
    Button* button = PlayButton.get();
    if (!button) {
        Debug::LogError("GPDRpanelManager on '" + name() + "': field \"PlayButton\" is not set");
        return;
    }
    button->SetInteractable(activeButton == kToggleCount);
}

void GPDRpanelManager::ValidateGDPR() {
    if (ValidateCallback.calls.empty() && ValidateCallback.listenerCount() == 0) {
        Debug::LogError("GPDRpanelManager on '" + name() +
                        "': nothing is registered in \"ValidateCallback\"; the panel stays up");
        return;
    }
    // The listeners run while the panel is still active.
    ValidateCallback.Invoke();
    gameObject()->SetActive(false);
}

namespace {
Registration<GPDRpanelManager, Behaviour> gpdrPanelManagerType("GPDRpanelManager", [](auto& t) {
    t.Field("PlayButton", &GPDRpanelManager::PlayButton);
    t.Field("activeButton", &GPDRpanelManager::activeButton);
    t.Field("ValidateCallback", &GPDRpanelManager::ValidateCallback);
    t.Method("CheckToggle", &GPDRpanelManager::CheckToggle);
    t.Method("ValidateGDPR", &GPDRpanelManager::ValidateGDPR);
});
}  // namespace

}  // namespace quill
