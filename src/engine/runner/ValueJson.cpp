/*
 * Converts reflected values to JSON and back for scenarios. ToJson goes by the kind stored in the
 * value, while FromJson goes by the declared field type and throws a ScenarioFailure that names
 * the place when the JSON does not fit. The two are not exact inverses for references: reading
 * gives an object's bare name, writing hands a path to the lookup. The remaining helpers map
 * member letters to element positions and tidy floats for printing.
 */
#include "engine/runner/ValueJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/runner/ScenarioFailure.h"
#include "engine/scene/Object.h"

namespace quill {
namespace {

using nlohmann::json;

// Keeps messages short: a dump of 61 characters becomes its first 57 plus "...", 60 in all.
std::string Shown(const json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Being noreturn lets the cases of FromJson end in a call to this without a return or a break.
[[noreturn]] void Mismatch(const std::string& place, const FieldType& type, const json& got) {
    throw ScenarioFailure::Bad(place + ": " + Shown(got) + " does not fit a " + type.Describe() +
                               " field");
}

// True only for an array of exactly `n` numbers. Integers count too, so [1, 2, 3] fits a Vector3.
bool Numbers(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const json& e : j)
        if (!e.is_number()) return false;
    return true;
}

json Floats(const float* v, size_t n) {
    json out = json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(double(v[i]));
    return out;
}

}  // namespace

json ValueJson::ToJson(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.b;
        case Value::Kind::Int:
            return v.i;
        case Value::Kind::Float:
            return v.f;
        case Value::Kind::String:
            return v.s;
        case Value::Kind::Vector2:
            return Floats(v.v, 2);
        case Value::Kind::Vector3:
            return Floats(v.v, 3);
        case Value::Kind::Quaternion:
        case Value::Kind::Color:
            return Floats(v.v, 4);
        case Value::Kind::Object: {
            // An id of 0 and an id whose object can no longer be found both read as null.
            const Object* o = v.id ? Object::FindById(v.id) : nullptr;
            return o ? json(o->objectName()) : json(nullptr);
        }
        case Value::Kind::List: {
            json out = json::array();
            for (const Value& e : v.list) out.push_back(ToJson(e));
            return out;
        }
    }
    return nullptr;
}

Value ValueJson::FromJson(const json& j, const FieldType& type, const std::string& place,
                          const RefLookup& lookup) {
    using K = FieldType::Kind;
    switch (type.kind) {
        case K::Bool:
            if (!j.is_boolean()) Mismatch(place, type, j);
            return Value::Bool(j.get<bool>());
        case K::Int:
            if (j.is_number_integer()) return Value::Int(j.get<int64_t>());
            // A whole number written as a float is accepted: 3.0 becomes 3, while 3.5 falls
            // through to the mismatch below.
            if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>())
                return Value::Int(int64_t(j.get<double>()));
            // An enum field takes a name and stores its position in enumNames, so the third name
            // gives 2. Text for an integer field without names is a mismatch.
            if (j.is_string() && !type.enumNames.empty()) {
                for (size_t i = 0; i < type.enumNames.size(); ++i)
                    if (type.enumNames[i] == j.get<std::string>()) return Value::Int(int64_t(i));
                std::string names;
                for (const auto& n : type.enumNames) names += (names.empty() ? "" : ", ") + n;
                throw ScenarioFailure::Bad(place + ": " + Shown(j) + " is none of " + names);
            }
            Mismatch(place, type, j);
        case K::Float:
            if (!j.is_number()) Mismatch(place, type, j);
            return Value::Float(j.get<double>());
        case K::String:
            if (!j.is_string()) Mismatch(place, type, j);
            return Value::String(j.get<std::string>());
        case K::Vector2:
            if (!Numbers(j, 2)) Mismatch(place, type, j);
            return Value::Vec2({j[0].get<float>(), j[1].get<float>()});
        case K::Vector3:
            if (!Numbers(j, 3)) Mismatch(place, type, j);
            return Value::Vec3({j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
        case K::Quaternion:
            // The array length picks the meaning: three numbers are Euler angles, four are the
            // quaternion's own x, y, z, w, stored as given.
            if (Numbers(j, 3))
                return Value::Quat(
                    Quaternion::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
            if (!Numbers(j, 4)) Mismatch(place, type, j);
            return Value::Quat(
                {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()});
        case K::Color:
            if (j.is_string()) {
                if (auto c = Color::Parse(j.get<std::string>())) return Value::Col(*c);
                Mismatch(place, type, j);
            }
            // Without a fourth number the colour is opaque: [1, 0, 0] is stored as [1, 0, 0, 1].
            if (Numbers(j, 3))
                return Value::Col({j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), 1});
            if (!Numbers(j, 4)) Mismatch(place, type, j);
            return Value::Col(
                {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()});
        case K::GameObject:
        case K::Component:
            if (j.is_null()) return Value::ObjectId(0);
            if (!j.is_string()) Mismatch(place, type, j);
            // With no lookup any text gives id 0, the same as null, so such a result shows only
            // that the form was right.
            return Value::ObjectId(lookup ? lookup(j.get<std::string>(), type) : 0);
        case K::Event:
            throw ScenarioFailure::Bad(place + ": an event cannot be set");
        case K::List: {
            if (!j.is_array()) Mismatch(place, type, j);
            std::vector<Value> items;
            for (size_t i = 0; i < j.size(); ++i)
                items.push_back(
                    FromJson(j[i], *type.element, place + "[" + std::to_string(i) + "]", lookup));
            return Value::List(std::move(items));
        }
    }
    Mismatch(place, type, j);
}

// The letter's position in the string is the element index, in the same order as the arrays of
// ToJson: "g" of a colour gives 1, "w" of a Vector3 gives -1.
int ValueJson::MemberIndex(FieldType::Kind kind, const std::string& m) {
    using K = FieldType::Kind;
    // Rejects empty text, which would have no m[0], and longer names such as "xy".
    if (m.size() != 1) return -1;
    std::string_view names;
    switch (kind) {
        case K::Vector2:
            names = "xy";
            break;
        case K::Vector3:
            names = "xyz";
            break;
        case K::Quaternion:
            names = "xyzw";
            break;
        case K::Color:
            names = "rgba";
            break;
        default:
            return -1;
    }
    size_t at = names.find(m[0]);
    return at == std::string_view::npos ? -1 : int(at);
}

// Must name the same kinds as the switch in MemberIndex.
bool ValueJson::HasMembers(FieldType::Kind kind) {
    using K = FieldType::Kind;
    return kind == K::Vector2 || kind == K::Vector3 || kind == K::Quaternion || kind == K::Color;
}

// Works on a copy and goes down through arrays and objects. A float field holding 0.1 reads as
// 0.10000000149 in double and comes out as 0.1. Integers, texts and bools pass unchanged.
json ValueJson::Rounded(const json& j) {
    if (j.is_number_float()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", j.get<double>());
        double d = std::strtod(buf, nullptr);
        // -0.0 compares equal to 0, so it is replaced by plain zero here.
        return d == 0 ? 0.0 : d;  // no "-0.0"
    }
    if (j.is_array() || j.is_object()) {
        json out = j;
        for (auto& e : out) e = Rounded(e);
        return out;
    }
    return j;
}

}  // namespace quill
