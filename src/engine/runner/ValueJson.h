#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/script/TypeInfo.h"
#include "engine/script/Value.h"

namespace quill {

// Reflected values as scenarios write them: bools, numbers, texts, vectors as arrays, colours
// as [r, g, b, a], rotations as [x, y, z, w] (Euler [x, y, z] accepted when writing),
// references as the object's name (null for none), lists as arrays.
class ValueJson {
public:
    static nlohmann::json ToJson(const Value& value);

    // Finds the instance id a reference field gets from a scenario's "Root/Child" text; the
    // field's declared type says whether the object or one of its components is meant.
    using RefLookup = std::function<uint64_t(const std::string& path, const FieldType& type)>;
    // Converts by the declared type. A value that does not fit throws ScenarioFailure (bad
    // scenario) naming `place`. Without a lookup, references are only checked for their form.
    static Value FromJson(const nlohmann::json& json, const FieldType& type,
                          const std::string& place, const RefLookup& lookup = {});

    // Which element `member` names in a value of kind `kind` (.x .y .z .w of vectors and
    // rotations, .r .g .b .a of colours), or -1.
    static int MemberIndex(FieldType::Kind kind, const std::string& member);
    static bool HasMembers(FieldType::Kind kind);

    // For printing: floats rounded to 6 significant digits (values read from float fields
    // carry float noise).
    static nlohmann::json Rounded(const nlohmann::json& json);
};

}  // namespace quill
