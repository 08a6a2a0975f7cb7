#pragma once
#include "engine/ui/PointerEventData.h"

namespace quill {

// Implemented by components that want to know when the pointer is pressed and released over it.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace quill
