#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Event.h"
#include "engine/ui/Button.h"

namespace quill {

// The consent panel's controller, on the panel's own object. Each of the panel's three consent
// toggles calls CheckToggle with its new value; the confirm button `PlayButton` is clickable
// exactly while all three are on, and calls ValidateGDPR, which runs `ValidateCallback` (the
// bootstrap adds its consent handler there) and hides the panel. Single instance, like
// VornixGdpr: it becomes the instance when the panel is first shown.
class GPDRpanelManager : public Behaviour {
public:
    static constexpr int kToggleCount = 3;

    Ref<Button> PlayButton;
    // How many of the consent toggles are on.
    int32_t activeButton = 0;
    // Run when the player confirms; code adds listeners, content may add calls.
    Event ValidateCallback;

    // The live instance, or nullptr.
    static GPDRpanelManager* instance() { return _instance.get(); }

    void Awake() override;
    void OnDestroy() override;

    void CheckToggle(bool value);
    // With nothing in ValidateCallback it logs an error and leaves the panel up: confirming
    // then would settle nothing.
    void ValidateGDPR();

private:
    static inline Ref<GPDRpanelManager> _instance;
};

}  // namespace quill
