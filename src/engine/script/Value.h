#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace quill {

// A reflected field's value as the content loader, Instantiate, persistent calls and the
// scenario runner see it. References are instance ids so a copy never dangles.
struct Value {
    enum class Kind {
        Null,
        Bool,
        Int,
        Float,
        String,
        Vector2,
        Vector3,
        Quaternion,
        Color,
        Object,
        List
    };

    Kind kind = Kind::Null;
    bool b = false;
    int64_t i = 0;
    double f = 0;
    std::string s;
    float v[4] = {0, 0, 0, 0};
    uint64_t id = 0;  // Object: instance id of a GameObject or Component (0 = none)
    std::vector<Value> list;

    Value() = default;
    static Value Bool(bool x);
    static Value Int(int64_t x);
    static Value Float(double x);
    static Value String(std::string x);
    static Value Vec2(Vector2 x);
    static Value Vec3(Vector3 x);
    static Value Quat(Quaternion x);
    static Value Col(Color x);
    static Value ObjectId(uint64_t id);
    static Value List(std::vector<Value> items);

    bool isNull() const { return kind == Kind::Null; }
    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    double AsNumber() const {
        return kind == Kind::Int ? double(i) : kind == Kind::Bool ? double(b) : f;
    }
    Vector2 AsVector2() const { return {v[0], v[1]}; }
    Vector3 AsVector3() const { return {v[0], v[1], v[2]}; }
    Quaternion AsQuaternion() const { return {v[0], v[1], v[2], v[3]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }

    static const char* KindName(Kind k);
    std::string ToString() const;
};

}  // namespace quill
