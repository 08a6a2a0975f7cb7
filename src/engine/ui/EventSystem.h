#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace quill {

// Routes pointers and keys to the UI. A press goes to the topmost raycast target under it
// (UiGraphics::Raycast) and from there to the first object up the hierarchy with a handler
// for it; drags go to the object that took the drag, the release to the object that took the
// press, and a click follows when the release is over that same object. The state is static, so
// presses, clicks and the focus work with or without an EventSystem object in the scene; the
// component is what content places and what `current()` finds.
class EventSystem : public Component {
public:
    // How far a pressed pointer must move before drags start; 0 starts them on the first move,
    // which on-screen sticks and wheels need.
    static inline float pixelDragThreshold = 0;

    // The first active and enabled EventSystem in the scenes, or null.
    static EventSystem* current();

    // The control that has the focus.
    static GameObject* currentSelectedGameObject();
    // Moves the focus (OnDeselect on the old controls, then OnSelect on the new).
    static void SetSelectedGameObject(GameObject* go);

    // Screen pixels, origin bottom-left. Each pointer id is its own finger.
    static void PointerDown(Vector2 screen, int pointerId = 0);
    static void PointerMove(Vector2 screen, int pointerId = 0);
    static void PointerUp(Vector2 screen, int pointerId = 0);
    // The object a press on `hit` reaches: the first up the hierarchy that takes a press or a
    // click (null: none does).
    static GameObject* PressTarget(GameObject* hit);
    // Whether the pointer's last position is over a raycast target.
    static bool IsPointerOverGameObject(int pointerId = 0);
    static bool IsPointerPressed(int pointerId = 0);

    // Keyboard input for the focused control.
    static void SendText(const std::string& text);
    static void SendDeleteBackward();
    static void SendSubmit();

    // Forgets every pointer and the focus.
    static void ResetState();
};

}  // namespace quill
