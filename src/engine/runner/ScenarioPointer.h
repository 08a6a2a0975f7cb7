#pragma once
#include <string>

#include "engine/core/Vector2.h"

namespace quill {

class GameObject;

// Where a person's finger lands for a tap, hold or drag on an object, and why it cannot: the
// centre of the object's on-screen rectangle (UI) or of its position seen by the main camera
// (world objects), checked the way the event system will deliver it.
class ScenarioPointer {
public:
    // The screen point (pixels, origin bottom-left) that reaches `target`. Throws a failed
    // ScenarioFailure "<verb> '<name>': <why>" when the object is inactive, off screen, covered
    // (naming the top-most object there, or the full-screen ad), takes no pointer input or is
    // not interactable.
    static Vector2 Aim(GameObject& target, const char* verb);
    // The full-screen cover (an ad) if any, else empty.
    static std::string Cover();
    // "[x, y]" written with the origin at the top left, as scenarios give points.
    static std::string Shown(Vector2 screen);
    // A scenario's point (origin top left) on the screen (origin bottom-left).
    static Vector2 FromTopLeft(double x, double y);
    // "Root/Child/Object".
    static std::string PathOf(const GameObject* object);
};

}  // namespace quill
