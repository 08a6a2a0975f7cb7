/*
 * Shows the control groups that fit the current controller type and tracks whether a controls root
 * is active. Apply runs on enable and on each update, so a changed setting or showOnDesktop takes
 * effect without a notification. Two static counters, raised and lowered in pairs by
 * Awake/OnDestroy and OnEnable/OnDisable, are shared by all roots and answer PlayerInputAllowed.
 */
#include "packages/vehicle/KestroMobileControls.h"

#include "engine/scene/GameObject.h"
#include "packages/vehicle/KestroDesktopInput.h"
#include "packages/vehicle/KestroMobileInput.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill {

KestroMobileControls::Layout KestroMobileControls::LayoutFor(KestroControllerType type,
                                                             bool showOnDesktop) {
    Layout l;
    if (!IsMobileControllerType(type)) {
        if (!showOnDesktop) return l;
        // From here on a desktop type is laid out exactly like TouchButtons.
        type = KestroControllerType::TouchButtons;
    }
    l.handbrakeButton = true;
    l.steeringButtons = type == KestroControllerType::TouchButtons;
    l.steeringWheel = type == KestroControllerType::SteeringWheel;
    l.joystick = type == KestroControllerType::Joystick;
    // The stick's up and down already give gas and brake, so only Joystick goes without pedals.
    l.pedals = type != KestroControllerType::Joystick;
    return l;
}

bool KestroMobileControls::PlayerInputAllowed() {
    // With no root at all, input is allowed, so scenes without on-screen controls still drive. One
    // root that is awake but disabled gives awake_ 1 and live_ 0, which blocks it.
    return awake_ == 0 || live_ > 0;
}

void KestroMobileControls::Awake() {
    ++awake_;
}

void KestroMobileControls::OnEnable() {
    ++live_;
    Apply();
}

void KestroMobileControls::Update() {
    Apply();
}

void KestroMobileControls::OnDisable() {
    --live_;
    // Hidden controls cannot be released by a finger any more.
    KestroMobileInput::ReleaseAll();
}

void KestroMobileControls::OnDestroy() {
    --awake_;
}

void KestroMobileControls::Apply() {
    const Layout l = LayoutFor(KestroSettings::controllerType(), showOnDesktop);
    auto show = [](const Ref<GameObject>& group, bool on) {
        // Unset groups are skipped, and SetActive is called only on a real change because this
        // runs every frame.
        if (GameObject* g = group.get())
            if (g->activeSelf() != on) g->SetActive(on);
    };
    show(steeringButtons, l.steeringButtons);
    show(steeringWheel, l.steeringWheel);
    show(joystick, l.joystick);
    show(pedals, l.pedals);
    show(handbrakeButton, l.handbrakeButton);
}

namespace {
Registration<KestroMobileControls, Behaviour> controlsType("KestroMobileControls", [](auto& t) {
    t.Field("steeringButtons", &KestroMobileControls::steeringButtons);
    t.Field("steeringWheel", &KestroMobileControls::steeringWheel);
    t.Field("joystick", &KestroMobileControls::joystick);
    t.Field("pedals", &KestroMobileControls::pedals);
    t.Field("handbrakeButton", &KestroMobileControls::handbrakeButton);
    t.Field("showOnDesktop", &KestroMobileControls::showOnDesktop);
});
}  // namespace

}  // namespace quill
