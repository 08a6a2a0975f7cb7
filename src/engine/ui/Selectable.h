#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace quill {

class Graphic;

// Base of the controls: interactable flag, focus, and the colour tint of its target graphic.
// A control works only while it is active and enabled and every canvas group above it allows
// interaction. Pressing it with a pointer gives it the focus (EventSystem's selected object).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    Ref<Graphic> targetGraphic;  // the graphic on the same object when not set
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;

    bool interactable() const { return interactable_; }
    // Turning it off also takes the focus away from it.
    void SetInteractable(bool on);
    // The own flag and the canvas groups above.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsPressed() const;
    bool IsSelected() const;
    // What the target graphic is multiplied by now (disabled, pressed, selected or normal).
    Color CurrentTint() const;

    // Gives this control the focus.
    void Select();
    // What a click, a tap or the scenario runner's click step does. The plain control only takes
    // the focus; buttons click, toggles flip, input fields start editing.
    virtual void Press();

    // Focus and keyboard, sent by the EventSystem to the focused control.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnSubmit() { Press(); }
    virtual void OnTextInput(const std::string& text) { (void)text; }
    virtual void OnDeleteBackward() {}

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void Awake() override;
    void OnDisable() override;

protected:
    // Until the component wakes (content being read, a copy being made), value changes are
    // stored without calling the value-changed listeners.
    bool awake_ = false;

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
};

}  // namespace quill
