#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "packages/vehicle/KestroControllerType.h"

namespace quill {

// The root of the on-screen vehicle controls. Each frame it shows the groups the current
// controller type (KestroSettings) uses and hides the others:
//   TouchButtons: steeringButtons, pedals, handbrakeButton
//   SteeringWheel: steeringWheel, pedals, handbrakeButton
//   Tilt: pedals, handbrakeButton
//   Joystick: joystick, handbrakeButton
//   Keyboard, Gamepad: nothing, or the TouchButtons layout with `showOnDesktop`.
// Other children (camera and detach-trailer buttons) are left alone. While a controls root
// exists but none is active, the player's vehicle gets no player input: switching the root off
// is how the game hands the player to the helicopter or a cut scene.
class KestroMobileControls : public Behaviour {
public:
    Ref<GameObject> steeringButtons;
    Ref<GameObject> steeringWheel;
    Ref<GameObject> joystick;
    Ref<GameObject> pedals;
    Ref<GameObject> handbrakeButton;
    bool showOnDesktop = false;

    struct Layout {
        bool steeringButtons = false, steeringWheel = false, joystick = false, pedals = false,
             handbrakeButton = false;
        bool operator==(const Layout&) const = default;
    };
    static Layout LayoutFor(KestroControllerType type, bool showOnDesktop);

    // Whether player input reaches the player's vehicle (see above).
    static bool PlayerInputAllowed();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply();
    static inline int awake_ = 0;
    static inline int live_ = 0;
};

}  // namespace quill
