#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runner/Address.h"

namespace quill {

// How the simulated ad network behaves: loads fill (or fail) after `latency` unscaled seconds,
// a shown rewarded ad grants the reward or closes without it.
struct AdsScript {
    bool fill = true;
    bool reward = true;
    double latency = 0;
    bool operator==(const AdsScript&) const = default;
};

// One "address": value pair of set, expect or until, in file order.
struct AddressValue {
    Address address;
    nlohmann::json value;
};

// "Type.Method" or "Type[i].Method" with its arguments ("arg" is one, "args" any number).
struct ScenarioCall {
    std::string type;
    std::optional<int> index;
    std::string method;
    std::vector<nlohmann::json> args;  // scalars: text, number, bool
};

// The player's vehicle inputs; unnamed ones stay 0. handbrake may be written as a bool.
struct DriveInput {
    double throttle = 0, steer = 0, brake = 0, handbrake = 0;
};
struct FlyInput {
    double strafe = 0, drive = 0, turn = 0, lift = 0;
};

struct ScenarioMove {
    Address object;
    std::optional<std::array<double, 3>> toPoint;   // "to": [x, y, z]
    std::optional<Address> toAddress;               // "to": "<address of a position>"
    std::optional<std::array<double, 3>> rotation;  // euler angles
};

// Where a tap, hold or drag lands: an object's on-screen centre, or a screen point.
struct PointerTarget {
    std::optional<Address> object;
    std::string text;                            // as written, for messages
    std::optional<std::array<double, 2>> point;  // pixels, origin top left
};

// A game controller's button or axis (SDL's index and name); the axis' value while held.
struct PadInput {
    int button = -1;
    int axis = -1;
    std::string name;
    double value = 0;
};

// One step of a scenario. Only the members of its kind are filled in.
struct ScenarioStep {
    enum class Kind {
        Frames,
        Wait,
        Realtime,
        Load,
        Call,
        Click,
        Set,
        Print,
        Move,
        Drive,
        Fly,
        Autopilot,
        Ads,
        Expect,
        Until,
        Tap,
        Hold,
        Drag,
        Key,
        Pad,
        Screenshot,
    };

    Kind kind = Kind::Frames;
    int number = 0;  // 1-based position in "steps", as messages print it
    int line = 0;    // 1-based line of the step in its file, 0 if unknown
    nlohmann::ordered_json raw;

    int frames = 0;                       // frames
    double seconds = 0;                   // wait, realtime, drive, fly
    double timeout = 0;                   // until, autopilot (unscaled seconds)
    std::string scene;                    // load
    ScenarioCall call;                    // call
    std::string clickPath;                // click, as written
    std::vector<std::string> clickNames;  // click, split at '/'
    std::vector<AddressValue> values;     // set, expect, until
    Address address;                      // print
    ScenarioMove move;                    // move
    DriveInput drive;                     // drive
    FlyInput fly;                         // fly
    AdsScript ads;                        // ads
    PointerTarget pointer;                // tap, hold, drag
    std::array<double, 2> by{};           // drag: pixels, y down
    std::vector<std::string> keys;        // key: Input key names
    PadInput pad;                         // pad
    std::string file;                     // screenshot
    // seconds also holds hold, drag, key and pad; 0 for key and pad means one frame

    // "step 4 (until)"
    std::string Describe() const;

    static const char* VerbName(Kind kind);
    static std::optional<Kind> KindFromVerb(std::string_view verb);
    static const std::vector<Kind>& AllKinds();
};

}  // namespace quill
