/*
 * Builds tagged values and turns them into text. Each factory starts from a default Value, sets
 * kind and fills just the member that goes with it, so the others keep their defaults. Vectors,
 * quaternions and colours share the array v, and kind alone tells them apart when ToString picks a
 * branch.
 */
#include "engine/script/Value.h"

#include <sstream>

namespace quill {

Value Value::Bool(bool x) {
    Value r;
    r.kind = Kind::Bool;
    r.b = x;
    return r;
}
Value Value::Int(int64_t x) {
    Value r;
    r.kind = Kind::Int;
    r.i = x;
    return r;
}
Value Value::Float(double x) {
    Value r;
    r.kind = Kind::Float;
    r.f = x;
    return r;
}
// Taking x by value and moving it spares a copy when the caller passes a temporary.
Value Value::String(std::string x) {
    Value r;
    r.kind = Kind::String;
    r.s = std::move(x);
    return r;
}
// v[2] and v[3] stay 0, so AsVector3 on the value made from (1, 2) gives (1, 2, 0).
Value Value::Vec2(Vector2 x) {
    Value r;
    r.kind = Kind::Vector2;
    r.v[0] = x.x;
    r.v[1] = x.y;
    return r;
}
Value Value::Vec3(Vector3 x) {
    Value r;
    r.kind = Kind::Vector3;
    r.v[0] = x.x;
    r.v[1] = x.y;
    r.v[2] = x.z;
    return r;
}
// The order x, y, z, w must match AsQuaternion, which reads the slots back by position.
Value Value::Quat(Quaternion x) {
    Value r;
    r.kind = Kind::Quaternion;
    r.v[0] = x.x;
    r.v[1] = x.y;
    r.v[2] = x.z;
    r.v[3] = x.w;
    return r;
}
Value Value::Col(Color x) {
    Value r;
    r.kind = Kind::Color;
    r.v[0] = x.r;
    r.v[1] = x.g;
    r.v[2] = x.b;
    r.v[3] = x.a;
    return r;
}
Value Value::ObjectId(uint64_t id) {
    Value r;
    r.kind = Kind::Object;
    r.id = id;
    return r;
}
Value Value::List(std::vector<Value> items) {
    Value r;
    r.kind = Kind::List;
    r.list = std::move(items);
    return r;
}

// The words differ from the enumerators in places (String gives "text", Object gives "reference"),
// so they can't be used to look a Kind up by its C++ name.
const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "text";
        case Kind::Vector2:
            return "vector2";
        case Kind::Vector3:
            return "vector3";
        case Kind::Quaternion:
            return "rotation";
        case Kind::Color:
            return "colour";
        case Kind::Object:
            return "reference";
        case Kind::List:
            return "list";
    }
    // Reached only when k holds a number outside the enumerators.
    return "?";
}

std::string Value::ToString() const {
    std::ostringstream o;
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return b ? "true" : "false";
        case Kind::Int:
            o << i;
            break;
        case Kind::Float:
            // Default stream precision keeps six significant digits: 0.1234567 prints as 0.123457,
            // and 2.0 prints as 2, just like an Int.
            o << f;
            break;
        case Kind::String:
            return s;
        case Kind::Vector2:
            o << '[' << v[0] << ',' << v[1] << ']';
            break;
        case Kind::Vector3:
            o << '[' << v[0] << ',' << v[1] << ',' << v[2] << ']';
            break;
        case Kind::Quaternion:
        case Kind::Color:
            o << '[' << v[0] << ',' << v[1] << ',' << v[2] << ',' << v[3] << ']';
            break;
        case Kind::Object:
            o << "#" << id;
            break;
        case Kind::List:
            o << '[';
            // The comma goes before each item but the first, and nested lists recurse, giving
            // [1,[2,3]]. Strings are not quoted, so one item "a,b" looks like two.
            for (size_t k = 0; k < list.size(); ++k) o << (k ? "," : "") << list[k].ToString();
            o << ']';
            break;
    }
    return o.str();
}

}  // namespace quill
