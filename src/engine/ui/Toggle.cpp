/*
 * Keeps an on/off value that clicks and presses flip through one setter, which tells listeners
 * about real changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace quill {

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    // Until `awake_` is set, changes are stored silently. A listener setting the same value again
    // returns at the first test.
    if (!awake_) return;
    Value v = Value::Bool(on);
    onValueChanged.Invoke(&v);
}

void Toggle::Press() {
    if (!IsActive() || !IsInteractable()) return;
    Select();
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    Press();
}

namespace {
Registration<Toggle, Selectable> toggleType("Toggle", [](auto& t) {
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.template Property<bool>(
        "isOn", [](const Toggle& x) { return x.isOn(); },
        [](Toggle& x, bool on) { x.SetIsOn(on); });
});
}  // namespace

}  // namespace quill
