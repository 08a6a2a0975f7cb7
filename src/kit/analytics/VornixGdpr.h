#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

// The publisher's consent panel in the first scene. The bootstrap shows it when the mediation
// service reports that consent rules apply and the settings switch `useOrbwellGdpr` is on; the
// panel's controller (GPDRpanelManager) confirms it. One for the whole run: the first one
// created becomes the instance and survives scene loads, a later copy destroys itself.
class VornixGdpr : public Behaviour {
public:
    // The consent panel, hidden until shown.
    Ref<GameObject> GDPRpanel;

    // The live instance, or nullptr.
    static VornixGdpr* instance() { return _instance.get(); }

    void Awake() override;
    void OnDestroy() override;

    // Activates the panel (which wakes its controller). Without a panel set it logs an error
    // naming the object and the field.
    void ShowGDPR();

private:
    static inline Ref<VornixGdpr> _instance;
};

}  // namespace quill
