/*
 * Turns JSON text into AnimatorController objects, checks that their parts fit together, and
 * caches the ones loaded by resource path. Load looks in the cache first and on a miss passes the
 * resource's text to Parse. Parse reads parameters, then states, then transitions, turning state
 * names into indices, and runs Validate on the result before returning it as const. Small helpers
 * read one typed field each and throw a ContentError that starts with the place it came from. The
 * cache is shared by every caller of Load until ClearCache empties it.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/JsonError.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"

namespace quill {

namespace {

using json = nlohmann::json;

// Both tables are indexed by enum value, for parsing and for messages, so their order must match
// ParamType and Mode in the header. "Int" is at index 1, which casts to ParamType::Int.
const char* const kParamTypes[] = {"Float", "Int", "Bool", "Trigger"};
const char* const kModes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ContentError(where + ": " + what);
}

// Rejects misspelled keys, which would otherwise silently fall back to defaults. The object check
// comes first because items() on an array would report positions as keys.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    std::set<std::string> allowed(keys.begin(), keys.end());
    for (auto& [k, v] : j.items())
        if (!allowed.count(k)) Fail(where, "unknown key \"" + k + "\"");
}

// An optional key that is absent gives "". A key that is present with null still fails, since null
// is not text. contains() has to come before j[key], because the const operator[] requires the key
// to exist.
std::string Text(const json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) Fail(where, std::string("\"") + key + "\" is missing");
        return "";
    }
    if (!j[key].is_string()) Fail(where, std::string("\"") + key + "\" must be text");
    return j[key];
}

float Number(const json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return j[key].get<float>();
}

bool Flag(const json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
}

// N is deduced from the table, so a longer table needs no change here. The match is exact and
// case-sensitive; on failure the message lists each accepted name.
template <size_t N>
int NameIndex(const char* const (&names)[N], const std::string& name, const char* what,
              const std::string& where) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return int(i);
    std::string all;
    for (size_t i = 0; i < N; ++i) all += (i ? ", " : "") + std::string(names[i]);
    Fail(where, std::string("\"") + what + "\" must be one of " + all);
}

Value ArgValue(const json& j, const std::string& where) {
    if (j.is_string()) return Value::String(j.get<std::string>());
    if (j.is_boolean()) return Value::Bool(j.get<bool>());
    // Integers are tested before numbers in general, because is_number() is true for both. So 3
    // becomes an Int and 3.0 a Float.
    if (j.is_number_integer()) return Value::Int(j.get<int64_t>());
    if (j.is_number()) return Value::Float(j.get<double>());
    Fail(where, "\"arg\" must be text, a number or true/false");
}

// A function-local static, so the map is built on first use rather than at some point during
// program start-up.
std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

}  // namespace

// Returns the first match, or -1. That is the same number as kAnyState, so callers must test for
// failure before using the result as a transition's source.
int AnimatorController::FindState(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(
    const std::string& parameter) const {
    for (const Parameter& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

void AnimatorController::Validate() const {
    // Always throws, so code after a failed check does not run; the use of p after its null test
    // below relies on this.
    auto fail = [](const std::string& what) { throw std::invalid_argument(what); };
    if (states.empty()) fail("needs at least one state");
    if (defaultState < 0 || defaultState >= int(states.size())) fail("no default state");
    std::set<std::string> seen;
    for (const Parameter& p : parameters)
        if (!seen.insert(p.name).second) fail("parameter '" + p.name + "' is declared twice");
    seen.clear();
    for (const State& s : states) {
        if (!seen.insert(s.name).second) fail("state '" + s.name + "' is declared twice");
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // lengths.
        if (!(s.length > 0)) fail("state '" + s.name + "': \"length\" must be above 0");
        for (const AnimationEvent& e : s.events)
            if (e.time < 0 || e.time > 1 || e.method.empty())
                fail("state '" + s.name + "': an event needs a \"method\" and a time 0 to 1");
    }
    for (const Transition& t : transitions) {
        // The label is built before the checks so that each message can name both ends. It indexes
        // states directly, so from must be kAnyState or a valid index, and to a valid index.
        std::string at = "transition " +
                         (t.from == kAnyState ? std::string("Any") : states.at(t.from).name) +
                         " -> " + states.at(t.to).name;
        // With neither conditions nor an exit time, nothing would say when to take the transition.
        if (t.conditions.empty() && !t.hasExitTime) fail(at + ": needs conditions or an exit time");
        if (t.from == t.to) fail(at + ": leads back to its own state");
        for (const Condition& c : t.conditions) {
            const Parameter* p = FindParameter(c.parameter);
            if (!p) fail(at + ": no parameter '" + c.parameter + "'");
            const bool boolish = p->type == ParamType::Bool || p->type == ParamType::Trigger;
            // If and IfNot need a Bool or Trigger, Greater and Less a Float or Int, and the two
            // equality modes an Int. For example, Equals on a Float parameter gives boolish false,
            // reaches the last branch, and fails because the type is not Int.
            const bool fits = (c.mode == Mode::If || c.mode == Mode::IfNot) ? boolish
                              : (c.mode == Mode::Greater || c.mode == Mode::Less)
                                  ? !boolish
                                  : p->type == ParamType::Int;
            if (!fits)
                fail(at + ": mode " + kModes[int(c.mode)] + " does not fit " +
                     kParamTypes[int(p->type)] + " parameter '" + c.parameter + "'");
        }
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& file,
                                                                    const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        Fail(file, "not valid JSON: " + JsonError::Describe(text, e));
    }
    OnlyKeys(doc, {"parameters", "defaultState", "ikPass", "states", "transitions"}, file);
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = file;
    ctrl->ikPass = Flag(doc, "ikPass", true, file);

    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_array()) Fail(file, "\"parameters\" must be a list");
        for (const json& j : doc["parameters"]) {
            std::string where = file + ": parameter";
            Parameter p;
            // The name is read before the key check so that later messages can include it. An
            // entry that is not an object is therefore reported as a missing "name".
            p.name = Text(j, "name", where, true);
            where += " '" + p.name + "'";
            OnlyKeys(j, {"name", "type", "default"}, where);
            p.type = ParamType(NameIndex(kParamTypes, Text(j, "type", where, true), "type", where));
            if (j.contains("default")) {
                const json& d = j["default"];
                // A Float accepts a whole number such as 0, but an Int refuses 1.5. A Trigger
                // matches no branch, so giving it a default is an error.
                if (p.type == ParamType::Float && d.is_number())
                    p.defaultFloat = d.get<float>();
                else if (p.type == ParamType::Int && d.is_number_integer())
                    p.defaultInt = d.get<int>();
                else if (p.type == ParamType::Bool && d.is_boolean())
                    p.defaultBool = d.get<bool>();
                else
                    Fail(where, "\"default\" does not fit its type");
            }
            ctrl->parameters.push_back(std::move(p));
        }
    }

    if (!doc.contains("states") || !doc["states"].is_array())
        Fail(file, "\"states\" must be a list");
    for (const json& j : doc["states"]) {
        std::string where = file + ": state";
        State s;
        s.name = Text(j, "name", where, true);
        where += " '" + s.name + "'";
        OnlyKeys(j, {"name", "clip", "length", "speed", "loop", "events"}, where);
        s.clip = Text(j, "clip", where, false);
        s.length = Number(j, "length", s.length, where);
        s.speed = Number(j, "speed", s.speed, where);
        s.loop = Flag(j, "loop", s.loop, where);
        if (j.contains("events")) {
            if (!j["events"].is_array()) Fail(where, "\"events\" must be a list");
            for (const json& e : j["events"]) {
                OnlyKeys(e, {"time", "method", "arg"}, where + ", event");
                AnimationEvent ev;
                ev.method = Text(e, "method", where + ", event", true);
                ev.time = Number(e, "time", 0, where + ", event '" + ev.method + "'");
                if (e.contains("arg")) {
                    ev.hasArg = true;
                    ev.arg = ArgValue(e["arg"], where + ", event '" + ev.method + "'");
                }
                s.events.push_back(std::move(ev));
            }
        }
        ctrl->states.push_back(std::move(s));
    }

    // Searches the states read so far, so it may be used only after the states loop. "Any" is
    // special just where anyOk is set, which is for a transition's source; elsewhere it is looked
    // up as an ordinary state name.
    auto stateIndex = [&](const std::string& n, const std::string& where, bool anyOk) {
        if (anyOk && n == "Any") return kAnyState;
        int i = ctrl->FindState(n);
        if (i < 0) Fail(where, "no state '" + n + "'");
        return i;
    };
    // Without this key defaultState stays 0, the first state listed.
    if (doc.contains("defaultState"))
        ctrl->defaultState = stateIndex(Text(doc, "defaultState", file, true), file, false);

    if (doc.contains("transitions")) {
        if (!doc["transitions"].is_array()) Fail(file, "\"transitions\" must be a list");
        for (size_t i = 0; i < doc["transitions"].size(); ++i) {
            const json& j = doc["transitions"][i];
            std::string where = file + ": transitions[" + std::to_string(i) + "]";
            OnlyKeys(j, {"from", "to", "conditions", "exitTime"}, where);
            Transition t;
            t.from = stateIndex(Text(j, "from", where, true), where, true);
            t.to = stateIndex(Text(j, "to", where, true), where, false);
            if (j.contains("exitTime")) {
                // Presence of the key is recorded separately, because exitTime holds 1 even when
                // the file gives none.
                t.hasExitTime = true;
                t.exitTime = Number(j, "exitTime", 1, where);
            }
            if (j.contains("conditions")) {
                if (!j["conditions"].is_array()) Fail(where, "\"conditions\" must be a list");
                for (const json& c : j["conditions"]) {
                    OnlyKeys(c, {"parameter", "mode", "threshold"}, where + ", condition");
                    Condition cond;
                    cond.parameter = Text(c, "parameter", where + ", condition", true);
                    cond.mode =
                        Mode(NameIndex(kModes, Text(c, "mode", where, true), "mode", where));
                    cond.threshold = Number(c, "threshold", 0, where);
                    t.conditions.push_back(std::move(cond));
                }
            }
            ctrl->transitions.push_back(std::move(t));
        }
    }
    // Validate knows nothing of the file, so its error is rethrown as a ContentError with the file
    // name in front.
    try {
        ctrl->Validate();
    } catch (const std::invalid_argument& e) {
        Fail(file, e.what());
    }
    return ctrl;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    if (auto it = cache().find(path); it != cache().end()) return it->second;
    const std::string file = "resources/" + path + ".json";
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) throw ContentError(file + ": no such animator controller");
    auto ctrl = Parse(file, *text);
    // Stored only after Parse succeeds, so a broken file leaves no entry and the next Load reads
    // it again.
    cache()[path] = ctrl;
    return ctrl;
}

// Drops only the cache's own references. Controllers still held elsewhere stay alive, and a later
// Load of the same path builds a separate object.
void AnimatorController::ClearCache() {
    cache().clear();
}

}  // namespace quill
