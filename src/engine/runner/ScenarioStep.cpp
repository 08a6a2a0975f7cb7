/*
 * Translates step kinds to the verbs scenarios use, and back. VerbName holds the only spellings
 * and KindFromVerb searches AllKinds through it, so reading and printing a verb can't disagree. A
 * new kind needs both a case in VerbName and an entry in AllKinds; without the entry its verb
 * isn't recognised.
 */
#include "engine/runner/ScenarioStep.h"

namespace quill {

std::string ScenarioStep::Describe() const {
    return "step " + std::to_string(number) + " (" + VerbName(kind) + ")";
}

const char* ScenarioStep::VerbName(Kind kind) {
    // With no default case, a compiler that warns about unhandled enumerators can point out a
    // missing verb.
    switch (kind) {
        case Kind::Frames:
            return "frames";
        case Kind::Wait:
            return "wait";
        case Kind::Realtime:
            return "realtime";
        case Kind::Load:
            return "load";
        case Kind::Call:
            return "call";
        case Kind::Click:
            return "click";
        case Kind::Set:
            return "set";
        case Kind::Print:
            return "print";
        case Kind::Move:
            return "move";
        case Kind::Drive:
            return "drive";
        case Kind::Fly:
            return "fly";
        case Kind::Autopilot:
            return "autopilot";
        case Kind::Ads:
            return "ads";
        case Kind::Expect:
            return "expect";
        case Kind::Until:
            return "until";
        case Kind::Tap:
            return "tap";
        case Kind::Hold:
            return "hold";
        case Kind::Drag:
            return "drag";
        case Kind::Key:
            return "key";
        case Kind::Pad:
            return "pad";
        case Kind::Screenshot:
            return "screenshot";
    }
    return "?";
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<ScenarioStep::Kind>& ScenarioStep::AllKinds() {
    static const std::vector<Kind> kinds{
        Kind::Frames, Kind::Wait,   Kind::Realtime,  Kind::Load,  Kind::Call, Kind::Click,
        Kind::Set,    Kind::Print,  Kind::Move,      Kind::Drive, Kind::Fly,  Kind::Autopilot,
        Kind::Ads,    Kind::Expect, Kind::Until,     Kind::Tap,   Kind::Hold, Kind::Drag,
        Kind::Key,    Kind::Pad,    Kind::Screenshot};
    return kinds;
}

// The match is exact and case-sensitive: "tap" gives Kind::Tap, "Tap" gives nullopt.
std::optional<ScenarioStep::Kind> ScenarioStep::KindFromVerb(std::string_view verb) {
    for (Kind k : AllKinds()) {
        if (verb == VerbName(k)) return k;
    }
    return std::nullopt;
}

}  // namespace quill
