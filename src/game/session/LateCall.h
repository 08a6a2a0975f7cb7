#pragma once
#include <string>

namespace quill {

class Component;
class GameObject;

// Calls into components of other game folders by their registered names, for the few places
// where the session folder drives a class that itself builds on the session (the challenge
// controls, the audio manager): no include either way, the method tables bind at run time.
class LateCall {
public:
    // The component of that type on `object`, or nullptr (also when the type is not built).
    static Component* ComponentOf(const GameObject* object, const std::string& type);
    // What the type's static field `Instance` points at now, or nullptr.
    static Component* StaticInstance(const std::string& type);
    // Calls a registered method without arguments; false when `target` is null.
    static bool Call(Component* target, const std::string& method);
};

}  // namespace quill
