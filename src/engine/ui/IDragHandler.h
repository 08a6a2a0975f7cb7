#pragma once
#include "engine/ui/PointerEventData.h"

namespace quill {

// Implemented by components that want to know when the pointer that pressed it moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace quill
