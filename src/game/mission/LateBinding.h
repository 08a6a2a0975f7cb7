#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/script/Value.h"

namespace quill {

// Reaches components of the gameplay scene by their registered type name, through the method and
// field tables, for the mission parts whose classes live in other folders and may land later
// (the message panel `MessageDialog`, the end cinematic
// `MissionCompleteCinimatic`, the challenge script `NChallengeControl`). A missing type or
// component reads as nullptr; a wrong field or method throws with the type and name.
class LateBinding {
public:
    // First component of the type on an active object, active scene first (inactive objects
    // too when asked); nullptr when the type or the component is missing.
    static Component* Find(const std::string& typeName, bool includeInactive = false);
    // The component of the type on `go` or below it (inactive children included).
    static Component* On(const GameObject* go, const std::string& typeName);
    // The type's static `Instance` when it has one and it is set, else the first component of
    // the type anywhere in the scene, inactive objects included.
    static Component* Instance(const std::string& typeName);

    static Value Get(const Component& c, const std::string& field);
    static void Set(Component& c, const std::string& field, const Value& value);
    static float FloatField(const Component& c, const std::string& field);
    static void Call(Component& c, const std::string& method, const std::vector<Value>& args);
};

}  // namespace quill
