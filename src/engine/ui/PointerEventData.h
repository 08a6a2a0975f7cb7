#pragma once
#include "engine/core/Vector2.h"

namespace quill {

class Component;
class GameObject;

// What a pointer handler is told about one press, move or release. Positions are screen pixels
// with the origin at the bottom-left corner. The object pointers are only valid during the call.
struct PointerEventData {
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where it went down
    int pointerId = 0;
    // The camera that pressed: null for screen-space overlay canvases, the only kind we have.
    const Component* pressEventCamera = nullptr;
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;   // the object receiving drags
    GameObject* pointerEnter = nullptr;  // the topmost object under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace quill
