/*
 * Turns the JSON text of a scenario into a Scenario, or throws a ScenarioError that names the file
 * and, where known, the line and the step. ParseFile reads the bytes and hands them to ParseText,
 * which parses them, scans the same text again for duplicate keys and line numbers, then checks
 * the top-level keys and sends each step through ParseStep. Where carries the place of the error,
 * and its checkers throw at the first value that does not fit, so the order of the checks decides
 * which message appears. Scene names, session fields and method names are checked here for their
 * form only; whether they exist is left to the run.
 */
#include "engine/runner/ScenarioParser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/JsonError.h"
#include "engine/runner/AddressError.h"
#include "engine/runner/ScenarioDuplicateKeys.h"
#include "engine/runner/ScenarioError.h"
#include "engine/runner/ScenarioSourceMap.h"
#include "engine/window/InputEvents.h"

namespace quill {
namespace {

using Json = nlohmann::ordered_json;  // keeps "set" and "expect" pairs in file order
using Kind = ScenarioStep::Kind;

// Limits a quoted value to 60 bytes: a dump of 61 bytes or more keeps its first 57 and gets "...",
// so a large object cannot flood the message.
std::string Shown(const Json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Stream formatting drops trailing zeros, so a range reads "from -1 to 1"; std::to_string would
// print "-1.000000".
std::string Decimal(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// The library keeps a non-negative literal as unsigned and a negative one as signed, so each is
// compared in its own type; converting a huge unsigned value first could turn it negative.
// 2147483647 passes, 2147483648 does not, and 3.0 fails because it is stored as a float.
bool IsInt32(const Json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= INT_MAX;
    long long i = v.get<long long>();
    return i >= INT_MIN && i <= INT_MAX;
}

// The place an error is reported at: file, line, and "step N (verb)" once known.
class Where {
public:
    // A line of 0 or an empty place means not known, and Fail leaves that part out of the message.
    Where(std::string file, int line, std::string place)
        : file_(std::move(file)), line_(line), place_(std::move(place)) {}

    // Builds messages such as "a.json:12: step 3: needs ...". The [[noreturn]] mark matters to
    // callers: checkers go on to read the value after a failed test, and one switch case has no
    // break after the call.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string msg = file_;
        if (line_ > 0) msg += ":" + std::to_string(line_);
        msg += ": ";
        if (!place_.empty()) msg += place_ + ": ";
        throw ScenarioError(msg + what);
    }
    [[noreturn]] void FailType(std::string_view field, const std::string& must,
                               const Json& got) const {
        Fail(Quoted(field) + " must be " + must + ", got " + Shown(got));
    }

    double Number(const Json& v, std::string_view field) const {
        if (!v.is_number()) FailType(field, "a number", v);
        return v.get<double>();
    }
    // Zero is refused as well as negative numbers. Whole and fractional numbers both pass, since
    // is_number covers the two.
    double PositiveNumber(const Json& v, std::string_view field) const {
        if (!v.is_number() || !(v.get<double>() > 0)) FailType(field, "a positive number", v);
        return v.get<double>();
    }
    // Both ends belong to the range: with 0 and 1, the values 0 and 1 pass and 1.01 fails with "a
    // number from 0 to 1".
    double NumberIn(const Json& v, std::string_view field, double lo, double hi) const {
        std::string range = "a number from " + Decimal(lo) + " to " + Decimal(hi);
        if (!v.is_number()) FailType(field, range, v);
        double d = v.get<double>();
        if (!(d >= lo && d <= hi)) FailType(field, range, v);
        return d;
    }
    // IsInt32 has to come first: it ensures that get<int> neither truncates a fraction nor wraps a
    // large number. 2.0 is refused although its value is whole.
    int PositiveInt(const Json& v, std::string_view field) const {
        if (!IsInt32(v) || v.get<int>() <= 0) FailType(field, "a positive whole number", v);
        return v.get<int>();
    }
    bool Bool(const Json& v, std::string_view field) const {
        if (!v.is_boolean()) FailType(field, "true or false", v);
        return v.get<bool>();
    }
    // The kind is tested before get_ref, which throws the library's own exception on a value that
    // is not a string, and that would lose the file and line.
    std::string Text(const Json& v, std::string_view field) const {
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
            FailType(field, "a non-empty text", v);
        }
        return v.get<std::string>();
    }
    // Hands back the same reference it was given, so callers can loop over the members in one
    // expression. An empty object passes unless `nonEmpty` is set.
    const Json& Object(const Json& v, std::string_view field, bool nonEmpty) const {
        if (!v.is_object()) FailType(field, "an object", v);
        if (nonEmpty && v.empty()) Fail(Quoted(field) + " must not be empty");
        return v;
    }
    // Exactly two numbers: a list of one or three fails rather than being padded or cut.
    std::array<double, 2> Vector2(const Json& v, std::string_view field) const {
        if (!v.is_array() || v.size() != 2 ||
            !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); })) {
            FailType(field, "[x, y]", v);
        }
        return {v[0].get<double>(), v[1].get<double>()};
    }
    std::array<double, 3> Vector3(const Json& v, std::string_view field) const {
        if (!v.is_array() || v.size() != 3 ||
            !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); })) {
            FailType(field, "[x, y, z]", v);
        }
        return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
    }
    // `field` prefixes the message where the verb alone does not say which address is meant.
    Address ParseAddress(std::string_view text, std::string_view field = {}) const {
        try {
            return Address::Parse(text);
        } catch (const AddressError& e) {
            Fail((field.empty() ? "" : Quoted(field) + ": ") + e.what());
        }
    }
    // Keys outside `known` fail, naming what is allowed.
    void OnlyKeys(const Json& obj, std::string_view container,
                  std::initializer_list<std::string_view> known) const {
        // Members come in file order, so the first unknown key in the text is the one reported.
        for (const auto& [key, value] : obj.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            std::string list;
            for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail("unknown key " + Quoted(key) + " in " + std::string(container) +
                 " (known: " + list + ")");
        }
    }

private:
    std::string file_;
    int line_;
    std::string place_;
};

// A letter or underscore, then letters, digits or underscores: "lap2" passes, "2lap" and the empty
// text do not. The casts are needed because the ctype functions are undefined for negative char
// values, which bytes above 127 can give.
bool IsIdentifier(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) {
        return false;
    }
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Converts to the default json type, which sorts object members by key. File order is therefore
// lost inside a value, while the order of "set" and "expect" pairs survives because ParsePairs
// keeps them in a vector.
nlohmann::json Plain(const Json& v) {
    return nlohmann::json(v);
}

// Shared by the top-level "ads" and the "ads" step; `field` only words the messages. All three
// members must be given, so there are no silent defaults.
AdsScript ParseAds(const Where& w, const Json& v, std::string_view field) {
    w.Object(v, field, false);
    w.OnlyKeys(v, Quoted(field), {"fill", "reward", "latency"});
    // Presence is checked before the reads below, because operator[] on a const object is
    // undefined for a key that is not there.
    for (const char* key : {"fill", "reward", "latency"}) {
        if (!v.contains(key)) w.Fail(Quoted(field) + " needs " + Quoted(key));
    }
    AdsScript ads;
    ads.fill = w.Bool(v["fill"], "fill");
    ads.reward = w.Bool(v["reward"], "reward");
    ads.latency = w.Number(v["latency"], "latency");
    // Zero is a valid latency, so this uses its own test rather than PositiveNumber.
    if (ads.latency < 0) w.FailType("latency", "a number of seconds, 0 or more", v["latency"]);
    return ads;
}

// What an expect/until value must look like, where the address alone decides it.
void CheckExpected(const Where& w, const Address& a, const std::string& key, const Json& v) {
    auto fail = [&](const char* must) { w.FailType(key, must, v); };
    switch (a.root) {
        case AddressRoot::Has:
        case AddressRoot::Quit:
            if (!v.is_boolean()) fail("true or false");
            break;
        case AddressRoot::Log:
        case AddressRoot::NoLog:
        case AddressRoot::Scene:
            if (!v.is_string()) fail("a text");
            break;
        // An empty object is refused, as it would name no members to look for.
        case AddressRoot::Journal:
            if (!v.is_object() || v.empty()) fail("an object of the members to find");
            break;
        // Null stands for a preference that is absent. Fractions and bools are refused, in line
        // with the kinds that top-level "prefs" accepts.
        case AddressRoot::Pref:
            if (!v.is_null() && !v.is_string() && !IsInt32(v)) {
                fail("an integer, a text or null (absent)");
            }
            break;
        case AddressRoot::Time:
        case AddressRoot::Audio:
            if (!v.is_number()) fail("a number");
            break;
        // For the other roots the address text does not settle the kind of the value, so whatever
        // was written is let through here.
        default:
            break;
    }
}

// The counterpart of CheckExpected for "set": it also refuses roots that can only be read, and
// limits ranges where the address alone decides them.
void CheckSettable(const Where& w, const Address& a, const std::string& key, const Json& v) {
    switch (a.root) {
        case AddressRoot::Has:
        case AddressRoot::Scene:
        case AddressRoot::Log:
        case AddressRoot::NoLog:
        case AddressRoot::Journal:
        case AddressRoot::Quit:
            // Needs no break: Fail throws, so control cannot fall into the Time case.
            w.Fail(Quoted(key) + " cannot be set");
        case AddressRoot::Time:
            // "time" itself can only be read; the other names under this root take 0 or more.
            if (a.name == "time") w.Fail(Quoted(key) + " cannot be set");
            if (!v.is_number() || v.get<double>() < 0) w.FailType(key, "a number, 0 or more", v);
            break;
        case AddressRoot::Audio:
            w.NumberIn(v, key, 0, 1);
            break;
        case AddressRoot::Pref:
            if (!v.is_null() && !v.is_string() && !IsInt32(v)) {
                w.FailType(key, "an integer, a text or null (to delete it)", v);
            }
            break;
        default:
            break;
    }
}

// Reads the pairs of "set", "expect" and "until" in file order; `setting` picks which rules apply.
// An empty object fails, since such a step would do or check nothing.
std::vector<AddressValue> ParsePairs(const Where& w, const Json& v, std::string_view verb,
                                     bool setting) {
    w.Object(v, verb, true);
    std::vector<AddressValue> out;
    for (const auto& [key, value] : v.items()) {
        Address a = w.ParseAddress(key);
        if (setting) {
            CheckSettable(w, a, key, value);
        } else {
            CheckExpected(w, a, key, value);
        }
        // The address is moved away here, so the checks that read it must stay above this line.
        out.push_back({std::move(a), Plain(value)});
    }
    return out;
}

// Reuses the address grammar for a method name: "Type.Method" parses as a type with one field
// segment, and that segment's name is taken as the method. Takes the whole step, not only the
// verb's value, because the arguments sit beside it.
void ParseCall(const Where& w, const Json& step, ScenarioStep& s) {
    std::string target = w.Text(step["call"], "call");
    const char* form = "\"Type.Method\" or \"Type[i].Method\"";
    Address a;
    try {
        a = Address::Parse(target);
    } catch (const AddressError& e) {
        w.Fail("\"call\" must be " + std::string(form) + ": " + e.what());
    }
    // Exactly one segment of the Field kind is accepted, so a longer path after the type is
    // refused, as is an address with another root.
    if (a.root != AddressRoot::Type || a.segments.size() != 1 ||
        a.segments[0].kind != AddressSegment::Kind::Field) {
        w.Fail("\"call\" must be " + std::string(form) + ", got " + Quoted(target));
    }
    s.call = {a.name, a.index, a.segments[0].name, {}};

    if (step.contains("arg") && step.contains("args")) w.Fail("\"arg\" and \"args\" together");
    // Both forms end in the same list: "arg": 5 and "args": [5] each give one argument. Null,
    // lists and objects are refused. With neither key the call has no arguments.
    auto scalar = [&](const Json& v, const std::string& field) {
        if (!v.is_string() && !v.is_number() && !v.is_boolean()) {
            w.FailType(field, "a text, a number or a bool", v);
        }
        s.call.args.push_back(Plain(v));
    };
    if (step.contains("arg")) scalar(step["arg"], "arg");
    if (step.contains("args")) {
        const Json& args = step["args"];
        if (!args.is_array() || args.empty()) w.FailType("args", "a non-empty list", args);
        // The index in the message counts from 0, so a bad second argument is reported as
        // "args[1]".
        for (size_t i = 0; i < args.size(); ++i) scalar(args[i], "args[" + std::to_string(i) + "]");
    }
}

void ParseMove(const Where& w, const Json& step, ScenarioStep& s) {
    std::string target = w.Text(step["move"], "move");
    s.move.object = w.ParseAddress(target);
    if (!s.move.object.CanNameObject()) {
        w.Fail("\"move\" must name an object (player, obj:Path or Type...), got " + Quoted(target));
    }
    if (!step.contains("to")) w.Fail("needs \"to\": [x, y, z] or the address of a position");
    const Json& to = step["to"];
    // The kind of "to" picks the target: a text becomes toAddress, anything else must be a point
    // and becomes toPoint. Just one of the two is assigned.
    if (to.is_string()) {
        Address a = w.ParseAddress(to.get<std::string>(), "to");
        // A session address does not name an object but is let through, since a session field may
        // hold a position; whether it does cannot be told from the address.
        if (!a.CanNameObject() && a.root != AddressRoot::Session) {
            w.Fail("\"to\" must be [x, y, z] or the address of a position, got " + Shown(to));
        }
        s.move.toAddress = std::move(a);
    } else {
        s.move.toPoint = w.Vector3(to, "to");
    }
    if (step.contains("rotation")) s.move.rotation = w.Vector3(step["rotation"], "rotation");
}

// Inputs left out keep the defaults of DriveInput, so {"throttle": 1} sets one input and an empty
// object is accepted too.
void ParseDrive(const Where& w, const Json& v, DriveInput& in) {
    w.Object(v, "drive", false);
    w.OnlyKeys(v, "\"drive\"", {"throttle", "steer", "brake", "handbrake"});
    if (v.contains("throttle")) in.throttle = w.NumberIn(v["throttle"], "throttle", -1, 1);
    if (v.contains("steer")) in.steer = w.NumberIn(v["steer"], "steer", -1, 1);
    if (v.contains("brake")) in.brake = w.NumberIn(v["brake"], "brake", 0, 1);
    if (v.contains("handbrake")) {
        const Json& h = v["handbrake"];
        // True and false are short for 1 and 0; a number such as 0.5 is kept as it is.
        in.handbrake = h.is_boolean() ? (h.get<bool>() ? 1 : 0) : w.NumberIn(h, "handbrake", 0, 1);
    }
}

// All four inputs run from -1 to 1, and those left out keep the defaults of FlyInput.
void ParseFly(const Where& w, const Json& v, FlyInput& in) {
    w.Object(v, "fly", false);
    w.OnlyKeys(v, "\"fly\"", {"strafe", "drive", "turn", "lift"});
    if (v.contains("strafe")) in.strafe = w.NumberIn(v["strafe"], "strafe", -1, 1);
    if (v.contains("drive")) in.drive = w.NumberIn(v["drive"], "drive", -1, 1);
    if (v.contains("turn")) in.turn = w.NumberIn(v["turn"], "turn", -1, 1);
    if (v.contains("lift")) in.lift = w.NumberIn(v["lift"], "lift", -1, 1);
}

// "tap", "hold" and "drag": an object address ("obj:" may be left out of a path with a '/'),
// or, for a tap, a screen point [x, y].
void ParsePointer(const Where& w, const Json& v, Kind kind, ScenarioStep& s) {
    const char* verb = ScenarioStep::VerbName(kind);
    // Only a tap takes a point; for "hold" and "drag" a list falls through to the text check and
    // fails there.
    if (kind == Kind::Tap && v.is_array()) {
        s.pointer.point = w.Vector2(v, verb);
        s.pointer.text = Shown(v);
        return;
    }
    if (!v.is_string())
        w.FailType(verb, kind == Kind::Tap ? "an object address or [x, y]" : "an object address",
                   v);
    std::string text = w.Text(v, verb);
    s.pointer.text = text;
    // A path with '/' and no ':' gets the "obj:" prefix: "Canvas/Menu/Play" is parsed as
    // "obj:Canvas/Menu/Play". A single name such as "Play" has no '/', so it is parsed unchanged
    // and needs the prefix written out. pointer.text keeps what the file said.
    const bool barePath = text.find('/') != std::string::npos && text.rfind("obj:", 0) != 0 &&
                          text.find(':') == std::string::npos;
    Address a = w.ParseAddress(barePath ? "obj:" + text : text);
    if (!a.CanNameObject())
        w.Fail(Quoted(verb) + " must name an object (obj:Path, Type.field...), got " +
               Quoted(text));
    s.pointer.object = std::move(a);
}

// "key": one SDL key name or a list of them, pressed together.
void ParseKeys(const Where& w, const Json& v, ScenarioStep& s) {
    // A single name is put in a list of one, so both forms pass through the same checks.
    std::vector<Json> names;
    if (v.is_array()) {
        if (v.empty()) w.FailType("key", "a key name or a non-empty list of them", v);
        names.assign(v.begin(), v.end());
    } else {
        names.push_back(v);
    }
    for (const Json& n : names) {
        std::string name = w.Text(n, "key");
        std::string key = InputEvents::KeyOfSdlName(name);
        if (key.empty())
            w.Fail("unknown key " + Quoted(name) +
                   " (SDL's names: Escape, Return, Space, Up, Left, A, F1, Left Shift, ...)");
        // Compares the mapped keys rather than the written names, so two spellings that map to one
        // key also count as a repeat.
        if (std::find(s.keys.begin(), s.keys.end(), key) != s.keys.end())
            w.Fail("key " + Quoted(name) + " is named twice");
        s.keys.push_back(key);
    }
}

// "pad": {"button": "start"} or {"axis": "righttrigger", "value": 1}.
void ParsePad(const Where& w, const Json& v, PadInput& pad) {
    w.Object(v, "pad", true);
    w.OnlyKeys(v, "\"pad\"", {"button", "axis", "value"});
    // The two are equal when both are present or both are missing, so this one test refuses either
    // mistake.
    if (v.contains("button") == v.contains("axis"))
        w.Fail("\"pad\" takes either \"button\" or \"axis\"");
    if (v.contains("button")) {
        if (v.contains("value")) w.Fail("\"value\" goes with \"axis\", not \"button\"");
        pad.name = w.Text(v["button"], "button");
        pad.button = InputEvents::PadButtonIndex(pad.name);
        if (pad.button < 0)
            w.Fail("unknown controller button " + Quoted(pad.name) +
                   " (SDL's names: " + InputEvents::PadButtonNames() + ")");
        return;
    }
    pad.name = w.Text(v["axis"], "axis");
    pad.axis = InputEvents::PadAxisIndex(pad.name);
    if (pad.axis < 0)
        w.Fail("unknown controller axis " + Quoted(pad.name) +
               " (SDL's names: " + InputEvents::PadAxisNames() + ")");
    if (!v.contains("value")) w.Fail("\"axis\" needs \"value\"");
    // An axis with "trigger" in its name takes 0 to 1 and the others -1 to 1: -0.5 is accepted for
    // "leftx" but refused for "righttrigger".
    const bool trigger = pad.name.find("trigger") != std::string::npos;
    pad.value = w.NumberIn(v["value"], "value", trigger ? 0 : -1, 1);
}

// The keys a step of each verb may carry besides the verb itself.
std::vector<std::string_view> CompanionKeys(Kind kind) {
    switch (kind) {
        case Kind::Call:
            return {"arg", "args"};
        case Kind::Move:
            return {"to", "rotation"};
        case Kind::Drive:
        case Kind::Fly:
            return {"seconds"};
        case Kind::Autopilot:
        case Kind::Until:
            return {"timeout"};
        case Kind::Hold:
        case Kind::Key:
        case Kind::Pad:
            return {"seconds"};
        case Kind::Drag:
            return {"by", "seconds"};
        default:
            return {};
    }
}

// Built from AllKinds, so the error messages follow that list without being edited by hand.
std::string VerbList() {
    std::string list;
    for (Kind k : ScenarioStep::AllKinds()) {
        list += (list.empty() ? "" : ", ") + std::string(ScenarioStep::VerbName(k));
    }
    return list;
}

ScenarioStep ParseStep(const std::string& file, const ScenarioSourceMap& map, size_t index,
                       const Json& step) {
    ScenarioStep s;
    // People count steps from 1 while the source map takes the index from 0, so index 0 is "step
    // 1".
    s.number = static_cast<int>(index) + 1;
    s.line = map.StepLine(index);
    s.raw = step;
    std::string place = "step " + std::to_string(s.number);
    // Used until the verb is known; from then on `w` takes over, with a place that comes from
    // Describe.
    Where bare(file, s.line, place);
    if (!step.is_object()) bare.Fail("must be an object with one verb, got " + Shown(step));

    // Only the step's own keys are looked at, so the "drive" input inside a "fly" object does not
    // count as a second verb.
    std::vector<std::string> verbs;
    for (const auto& [key, value] : step.items()) {
        if (ScenarioStep::KindFromVerb(key)) verbs.push_back(key);
    }
    if (verbs.empty()) {
        if (step.empty()) bare.Fail("is empty; a step needs one verb (" + VerbList() + ")");
        // With no verb at all, the first key in file order is named, so {"wiat": 2} reports
        // "wiat".
        bare.Fail("unknown verb " + Quoted(step.begin().key()) + " (verbs: " + VerbList() + ")");
    }
    if (verbs.size() > 1) {
        bare.Fail("has two verbs, " + Quoted(verbs[0]) + " and " + Quoted(verbs[1]) +
                  "; a step takes one");
    }
    // The optional holds a value because `verbs` took in only names that KindFromVerb recognised.
    // The kind must be set before Describe is called for `w`.
    s.kind = *ScenarioStep::KindFromVerb(verbs[0]);
    Where w(file, s.line, s.Describe());
    for (const auto& [key, value] : step.items()) {
        if (key == verbs[0]) continue;
        auto companions = CompanionKeys(s.kind);
        if (std::find(companions.begin(), companions.end(), key) != companions.end()) continue;
        std::string allowed;
        for (std::string_view k : companions) allowed += (allowed.empty() ? "" : ", ") + Quoted(k);
        w.Fail("unknown key " + Quoted(key) +
               (allowed.empty() ? " (this verb takes nothing else)"
                                : " (this verb also takes " + allowed + ")"));
    }
    // The explicit return type avoids copying the value, and the presence check must come before
    // operator[], which is undefined on a const object for a missing key.
    auto required = [&](const char* key) -> const Json& {
        if (!step.contains(key)) w.Fail("needs " + Quoted(key));
        return step[key];
    };

    const Json& v = step[verbs[0]];
    switch (s.kind) {
        case Kind::Frames:
            s.frames = w.PositiveInt(v, "frames");
            break;
        case Kind::Wait:
            s.seconds = w.PositiveNumber(v, "wait");
            break;
        case Kind::Realtime:
            s.seconds = w.PositiveNumber(v, "realtime");
            break;
        case Kind::Load:
            s.scene = w.Text(v, "load");
            break;
        case Kind::Call:
            ParseCall(w, step, s);
            break;
        case Kind::Click:
            s.clickPath = w.Text(v, "click");
            // Splitting the path already here makes a malformed one a parse error with its line,
            // instead of a failure in the middle of the run.
            try {
                s.clickNames = Address::SplitObjectPath(s.clickPath);
            } catch (const AddressError& e) {
                w.Fail(std::string("\"click\": ") + e.what());
            }
            break;
        case Kind::Set:
            s.values = ParsePairs(w, v, "set", true);
            break;
        case Kind::Print:
            s.address = w.ParseAddress(w.Text(v, "print"));
            break;
        case Kind::Move:
            ParseMove(w, step, s);
            break;
        case Kind::Drive:
            ParseDrive(w, v, s.drive);
            s.seconds = w.PositiveNumber(required("seconds"), "seconds");
            break;
        case Kind::Fly:
            ParseFly(w, v, s.fly);
            s.seconds = w.PositiveNumber(required("seconds"), "seconds");
            break;
        case Kind::Autopilot:
            // Only true is accepted: the value carries no information, and false would ask for a
            // step that does nothing.
            if (!v.is_boolean() || !v.get<bool>()) w.FailType("autopilot", "true", v);
            s.timeout = w.PositiveNumber(required("timeout"), "timeout");
            break;
        case Kind::Ads:
            s.ads = ParseAds(w, v, "ads");
            break;
        case Kind::Expect:
            s.values = ParsePairs(w, v, "expect", false);
            break;
        case Kind::Until:
            s.values = ParsePairs(w, v, "until", false);
            s.timeout = w.PositiveNumber(required("timeout"), "timeout");
            break;
        case Kind::Tap:
            ParsePointer(w, v, s.kind, s);
            break;
        case Kind::Hold:
            ParsePointer(w, v, s.kind, s);
            s.seconds = w.PositiveNumber(required("seconds"), "seconds");
            break;
        case Kind::Drag:
            ParsePointer(w, v, s.kind, s);
            s.by = w.Vector2(required("by"), "by");
            s.seconds = w.PositiveNumber(required("seconds"), "seconds");
            break;
        case Kind::Key:
            ParseKeys(w, v, s);
            // Optional here and for "pad", unlike "hold" and "drag"; without it `seconds` keeps
            // the default of ScenarioStep.
            if (step.contains("seconds")) s.seconds = w.PositiveNumber(step["seconds"], "seconds");
            break;
        case Kind::Pad:
            ParsePad(w, v, s.pad);
            if (step.contains("seconds")) s.seconds = w.PositiveNumber(step["seconds"], "seconds");
            break;
        case Kind::Screenshot:
            s.file = w.Text(v, "screenshot");
            break;
    }
    return s;
}

[[noreturn]] void FailJson(const std::string& file, std::string_view text,
                           const nlohmann::json::exception& e) {
    // A syntax error names its byte; a number too large to hold names only itself.
    const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e);
    const auto offset = JsonError::Offset(text, e);
    std::string where = file;
    if (offset) {
        size_t at = *offset;
        // At offset 0, `at - 1` would wrap round to the largest size_t and rfind would search the
        // whole text, so that case is handled apart.
        size_t lineStart = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
        lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
        where += ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
    }
    throw ScenarioError(where + ": invalid JSON" +
                        (syntax ? " at byte " + std::to_string(syntax->byte) : std::string()) +
                        ": " + JsonError::Message(e));
}

}  // namespace

Scenario ScenarioParser::ParseFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as stored, so offsets in messages match the file even where text
    // mode would translate line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ScenarioError(file.string() + ": cannot be opened: " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ScenarioError(file.string() + ": cannot be read");
    // An empty file is not a special case: it arrives as an empty text, which the JSON parser
    // refuses, and so ends in FailJson.
    return ParseText(text.str(), file.string());
}

Scenario ScenarioParser::ParseText(std::string_view text, const std::string& file) {
    ScenarioDuplicateKeys duplicates;
    Json root;
    try {
        root = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        FailJson(file, text, e);
    }
    // The parser folds repeated keys into one without an error, so they have to be found in the
    // text itself. Scanning after the parse means both scanners see only valid JSON.
    duplicates.Scan(text);
    ScenarioSourceMap map = ScenarioSourceMap::Scan(text);
    if (duplicates.found()) {
        // A repeat inside a step is reported at that step's line, any other at the line of its
        // top-level key.
        int line = duplicates.stepIndex() ? map.StepLine(*duplicates.stepIndex())
                                          : map.TopKeyLine(duplicates.topKey());
        Where(file, line, "").Fail(duplicates.message());
    }

    Where top(file, 0, "");
    if (!root.is_object()) top.Fail("must hold one object, got " + Shown(root));
    auto at = [&](std::string_view key) { return Where(file, map.TopKeyLine(key), ""); };
    for (const auto& [key, value] : root.items()) {
        static const std::set<std::string, std::less<>> known{
            "name", "prefs", "session", "settings", "ads", "start", "steps"};
        if (!known.contains(key)) {
            at(key).Fail("unknown key " + Quoted(key) +
                         " (known: name, prefs, session, settings, ads, start, steps)");
        }
    }

    Scenario sc;
    sc.file = file;
    if (!root.contains("name")) top.Fail("needs \"name\"");
    sc.name = at("name").Text(root["name"], "name");

    if (root.contains("prefs")) {
        Where w = at("prefs");
        for (const auto& [key, value] : w.Object(root["prefs"], "prefs", false).items()) {
            if (key.empty()) w.Fail("\"prefs\" has an empty key");
            if (value.is_string()) {
                sc.prefs[key] = value.get<std::string>();
            } else if (IsInt32(value)) {
                sc.prefs[key] = value.get<int>();
            } else {
                w.FailType("prefs." + key, "an integer or a text", value);
            }
        }
    }
    if (root.contains("session")) {
        Where w = at("session");
        for (const auto& [key, value] : w.Object(root["session"], "session", false).items()) {
            if (!IsIdentifier(key)) w.Fail("\"session\": " + Quoted(key) + " is not a field name");
            // A value of any kind is kept; only the field name is checked, as the types of the
            // session record are not known here.
            sc.session[key] = Plain(value);
        }
    }
    if (root.contains("settings")) {
        Where w = at("settings");
        for (const auto& [key, value] : w.Object(root["settings"], "settings", false).items()) {
            if (key.empty()) w.Fail("\"settings\" has an empty key");
            sc.settings[key] = Plain(value);
        }
    }
    if (root.contains("ads")) sc.ads = ParseAds(at("ads"), root["ads"], "ads");
    if (root.contains("start")) sc.start = at("start").Text(root["start"], "start");

    if (!root.contains("steps")) top.Fail("needs \"steps\"");
    const Json& steps = root["steps"];
    if (!steps.is_array() || steps.empty())
        at("steps").FailType("steps", "a non-empty list", steps);
    // Steps are parsed in file order and the first bad one throws, so a Scenario is returned only
    // when all its steps have parsed.
    for (size_t i = 0; i < steps.size(); ++i) sc.steps.push_back(ParseStep(file, map, i, steps[i]));
    return sc;
}

}  // namespace quill
