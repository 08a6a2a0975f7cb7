#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/script/TypeInfo.h"

namespace quill {

// Reflection helpers the physics components need beyond TypeBuilder, used inside their
// registration lists.
class PhysicsFields {
public:
    // Lets content write the value names of an enum field ("Locked") for the field of `T`
    // registered last.
    template <class T>
    static void NameValues(std::vector<std::string> names) {
        TypeRegistry::Of<T>()->fields.back().type.enumNames = std::move(names);
    }

    // A static field backed by accessors (a setter can check the value, unlike StaticField).
    template <class T, class V, class G, class S>
    static void StaticProperty(const std::string& name, G getter, S setter) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<V>::Type();
        f.isStatic = true;
        f.get = [getter](const Component*) { return ValueTraits<V>::To(getter()); };
        f.set = [setter, name](Component*, const Value& v) {
            V tmp{};
            ValueTraits<V>::From(v, tmp, name);
            setter(tmp);
        };
        TypeRegistry::Of<T>()->fields.push_back(std::move(f));
    }
};

}  // namespace quill
