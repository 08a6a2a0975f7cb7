#pragma once
#include "engine/ui/PointerEventData.h"

namespace quill {

// Implemented by components that want to know when the pointer that pressed it is released,
// wherever that happens.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace quill
