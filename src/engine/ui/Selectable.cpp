/*
 * Keeps the state shared by the controls and derives their tint from it. Whether a control is
 * pressed, selected or usable is worked out on each query from its own flags, the canvas groups
 * and the EventSystem's selected object, so no cached state has to be refreshed.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace quill {

void Selectable::SetInteractable(bool on) {
    // Stored before the focus is dropped, so whatever runs on that change already sees the control
    // as off.
    interactable_ = on;
    if (!on && IsSelected()) EventSystem::SetSelectedGameObject(nullptr);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::StateAt(gameObject()).interactable;
}

bool Selectable::IsPressed() const {
    return pointerDown_ && IsActive() && IsInteractable();
}

bool Selectable::IsSelected() const {
    // Without an object, the comparison would be true whenever nothing is selected.
    return gameObject() && EventSystem::currentSelectedGameObject() == gameObject();
}

Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::white();
    // The first match wins: a pressed control usually has the focus as well, and shows
    // pressedColor.
    Color c = !IsInteractable() ? disabledColor
              : IsPressed()     ? pressedColor
              : IsSelected()    ? selectedColor
                                : normalColor;
    return c * colorMultiplier;
}

void Selectable::Select() {
    EventSystem::SetSelectedGameObject(gameObject());
}

void Selectable::Press() {
    if (IsActive() && IsInteractable()) Select();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    pointerDown_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared without checking IsInteractable, so a control switched off during a press does not
    // stay down.
    pointerDown_ = false;
}

void Selectable::Awake() {
    awake_ = true;
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Otherwise a control disabled during a press could come back looking pressed.
    pointerDown_ = false;
}

namespace {
Registration<Selectable, Component> selectableType("Selectable", [](auto& t) {
    t.template Property<bool>(
        "interactable", [](const Selectable& s) { return s.interactable(); },
        [](Selectable& s, bool on) { s.SetInteractable(on); });
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("transition", &Selectable::transition, {"None", "ColorTint"});
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("selectedColor", &Selectable::selectedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Field("colorMultiplier", &Selectable::colorMultiplier);
    t.Method("Press", &Selectable::Press);
    t.Method("Select", &Selectable::Select);
});
}  // namespace

}  // namespace quill
