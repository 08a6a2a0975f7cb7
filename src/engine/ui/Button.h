#pragma once
#include "engine/script/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace quill {

// A push button: `onClick` runs when it is clicked while active and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event onClick;

    // Takes the focus and runs onClick; does nothing while inactive, disabled or not
    // interactable.
    void Press() override;
    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace quill
