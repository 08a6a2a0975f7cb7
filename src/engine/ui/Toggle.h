#pragma once
#include "engine/scene/Ref.h"
#include "engine/script/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace quill {

class Graphic;

// An on/off switch. `onValueChanged` runs with the new value whenever it changes (bound methods
// that take a bool and store no argument receive it).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event onValueChanged;
    Ref<Graphic> graphic;  // the check mark: drawn only while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    // Flips the value, while active and interactable.
    void Press() override;
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    bool isOn_ = true;
};

}  // namespace quill
