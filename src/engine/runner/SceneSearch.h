#pragma once

#include <string>
#include <vector>

namespace quill {

class Component;
class GameObject;
class TypeInfo;

// How scenario addresses find things in the running scenes. Scene order is depth first over the
// active scene's roots, then over the surviving (persistent) roots; inactive objects count,
// templates and objects already destroyed do not.
class SceneSearch {
public:
    // Every live component that is a `type`, in scene order.
    static std::vector<Component*> ComponentsOf(const TypeInfo& type);
    // The `index`-th of them, or nullptr (then `count`, if given, says how many there are).
    static Component* NthComponent(const TypeInfo& type, int index, int* count = nullptr);
    // The object at "Root/Child/..." from a root, inactive ones included; where siblings share a
    // name, the first whose subtree holds the rest of the path.
    static GameObject* FindPath(const std::vector<std::string>& names);
    // The first live component on `object` that is a `type`.
    static Component* ComponentOn(const GameObject& object, const TypeInfo& type);
};

}  // namespace quill
