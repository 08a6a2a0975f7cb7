/*
 * Sends pointer clicks and direct Press calls down one path: an inactive or non-interactable
 * button ignores them, otherwise focus comes before onClick.
 */
#include "engine/ui/Button.h"

namespace quill {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    Select();
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

namespace {
Registration<Button, Selectable> buttonType("Button",
                                            [](auto& t) { t.Field("onClick", &Button::onClick); });
}  // namespace

}  // namespace quill
