#pragma once

#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/runner/Address.h"
#include "engine/script/TypeInfo.h"
#include "engine/script/Value.h"

namespace quill {

class Component;
class GameObject;

// Reads and writes scenario addresses against the running game through reflection. Every call
// resolves afresh (objects come and go between frames) and throws ScenarioFailure: a failed one
// for what is missing now (no such object, a reference that is none, a feature not built yet),
// a bad one for what can never mean anything (an unknown type or field, a value that does not
// fit the field). AddressChecker finds most of the bad ones before the run starts.
class AddressResolver {
public:
    // `logLines` are the captured log lines "log" and "nolog" look at.
    explicit AddressResolver(const std::deque<std::string>* logLines = nullptr)
        : logLines_(logLines) {}

    // The value as JSON (see ValueJson); objects and components read as their object's name.
    nlohmann::json Read(const Address& address) const;
    void Write(const Address& address, const nlohmann::json& value) const;
    // Whether the address holds `expected` now (log, nolog and journal by their own rules);
    // `why` gets "expected X, got Y" when it does not.
    bool Holds(const Address& address, const nlohmann::json& expected, std::string* why) const;
    // The object an address names: an object, a component's object, or a reference's target.
    GameObject* ObjectAt(const Address& address) const;
    // A position: a vector, or the position of the object an address names.
    Vector3 PositionAt(const Address& address) const;

    // The instance id a reference field gets from "Root/Child" (or "obj:Root/Child"): the
    // object, or its component of the field's type.
    static uint64_t LookupReference(const std::string& path, const FieldType& type);

    // What an address reached; defined with the resolver's code.
    struct Node;

private:
    Node Resolve(const Address& address) const;
    static void StepInto(Node& node, const AddressSegment& segment);
    static nlohmann::json NodeJson(const Node& node, bool enumNames);
    nlohmann::json LogJson() const;

    const std::deque<std::string>* logLines_;
};

}  // namespace quill
