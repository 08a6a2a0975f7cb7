#pragma once
#include "engine/ui/PointerEventData.h"

namespace quill {

// Implemented by components that want to know when a pointer goes down on it (or on a child that
// does not take it).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace quill
