/*
 * Holds one consent panel object for the run and activates it on request; Awake picks the instance
 * that other code reaches.
 */
#include "kit/analytics/VornixGdpr.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace quill {

void VornixGdpr::Awake() {
    if (VornixGdpr* live = _instance.get(); live && live != this) {
        Destroy(this);
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
}

void VornixGdpr::OnDestroy() {
    // The id check keeps a destroyed duplicate from clearing the reference to the instance that is
    // still in use.
    if (_instance.rawId() == GetInstanceID()) _instance = nullptr;
}

void VornixGdpr::ShowGDPR() {
    GameObject* panel = GDPRpanel.get();
    if (!panel) {
        Debug::LogError("VornixGdpr on '" + name() + "': field \"GDPRpanel\" is not set");
        return;
    }
    panel->SetActive(true);
}

namespace {
Registration<VornixGdpr, Behaviour> vornixGdprType("VornixGdpr", [](auto& t) {
    t.Field("GDPRpanel", &VornixGdpr::GDPRpanel);
    t.Method("ShowGDPR", &VornixGdpr::ShowGDPR);
});
}  // namespace

}  // namespace quill
