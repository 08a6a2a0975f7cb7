/*
 * Keeps keys, mouse buttons, pointer position and pad axes in one process-wide state and answers
 * queries about it by name. The feeding calls set held flags and, when a flag really changes, a
 * down or up edge. BeginFrame wipes the edges, so it has to run before a frame's events, or the
 * frame would never see them. Advance then moves the smoothed key axes, and the axis getters weigh
 * those or the raw keys against the stick. Nothing is locked, so feeding and reading belong on one
 * thread.
 */
#include "engine/window/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Mathf.h"

namespace quill {

namespace {

constexpr int kMouseButtons = 3;
// How fast GetAxis follows the keys, in units a second (toward a key and back to rest).
constexpr float kSensitivity = 3;
constexpr float kGravity = 3;

// A name's position here is its index into the held, down and up flags: "a" is 0, "0" is 26, "up"
// is 36, "f1" is 51 and "joystick button 0" is 63.
std::vector<std::string> MakeKeyNames() {
    std::vector<std::string> n;
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (const char* k :
         {"up", "down", "left", "right", "space", "return", "escape", "backspace", "tab",
          "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt"})
        n.emplace_back(k);
    for (int i = 1; i <= 12; ++i) n.push_back("f" + std::to_string(i));
    for (int i = 0; i < 16; ++i) n.push_back("joystick button " + std::to_string(i));
    return n;
}

struct AxisDef {
    const char* name;
    std::vector<const char*> negative, positive;
};
// An axis's position in this list also indexes State's smoothed and stick arrays, which take their
// size from it.
const AxisDef kAxes[] = {
    {"Horizontal", {"left", "a"}, {"right", "d"}},
    {"Vertical", {"down", "s"}, {"up", "w"}},
    // Gamepad triggers, 0..1; no keys.
    {"Left Trigger", {}, {}},
    {"Right Trigger", {}, {}},
    // The pad's right stick (the camera), -1..1, up positive; no keys.
    {"Right Stick X", {}, {}},
    {"Right Stick Y", {}, {}},
};

struct ButtonDef {
    const char* name;
    std::vector<const char*> keys;
    int mouse;  // -1 = none
};
const ButtonDef kButtons[] = {
    {"Jump", {"space"}, -1},
    {"Submit", {"return"}, -1},
    {"Cancel", {"escape"}, -1},
    {"Fire1", {"left ctrl"}, 0},
};

struct State {
    // The views point into the strings of keyNames(), which is constant and outlives this state,
    // so no name is copied.
    std::unordered_map<std::string_view, int> index;
    std::vector<char> held, down, up;
    bool mouseHeld[kMouseButtons] = {}, mouseDown[kMouseButtons] = {}, mouseUp[kMouseButtons] = {};
    Vector2 mouse;
    // Key movement and stick position are kept apart; the getters choose between them on each
    // read.
    float smoothed[std::size(kAxes)] = {};
    float stick[std::size(kAxes)] = {};

    State() {
        for (size_t i = 0; i < Input::keyNames().size(); ++i)
            index.emplace(Input::keyNames()[i], int(i));
        // Sized by the map, while the indices are list positions. The two agree only as long as no
        // key name repeats; a duplicate would leave the last index past the end.
        held.assign(index.size(), 0);
        down = up = held;
    }
};

State& S() {
    // Made on first use, so input can be read or fed during static initialisation too.
    static State s;
    return s;
}

int KeyIndex(std::string_view name) {
    auto it = S().index.find(name);
    if (it == S().index.end())
        throw std::invalid_argument("Input: unknown key \"" + std::string(name) + "\"");
    return it->second;
}

size_t AxisIndex(std::string_view name) {
    for (size_t i = 0; i < std::size(kAxes); ++i)
        if (name == kAxes[i].name) return i;
    throw std::invalid_argument(
        "Input: unknown axis \"" + std::string(name) +
        "\" (Horizontal, Vertical, Left Trigger, Right Trigger, Right Stick X or "
        "Right Stick Y)");
}

const ButtonDef& NamedButton(std::string_view name) {
    for (const ButtonDef& b : kButtons)
        if (name == b.name) return b;
    throw std::invalid_argument("Input: unknown button \"" + std::string(name) +
                                "\" (Jump, Submit, Cancel or Fire1)");
}

// Gives -1, 0 or 1. The breaks make two keys for the same direction count once ("left" and "a"
// give -1), while opposite keys cancel to 0.
float KeysOf(size_t axis) {
    float v = 0;
    for (const char* k : kAxes[axis].negative)
        if (S().held[KeyIndex(k)]) {
            v -= 1;
            break;
        }
    for (const char* k : kAxes[axis].positive)
        if (S().held[KeyIndex(k)]) {
            v += 1;
            break;
        }
    return v;
}

void CheckMouse(int button) {
    if (button < 0 || button >= kMouseButtons)
        throw std::invalid_argument("Input: mouse button " + std::to_string(button) +
                                    " (0 left, 1 right, 2 middle)");
}

// The caller passes a key test and a mouse array of the same kind (held, down or up). A button
// with mouse -1 never touches the array.
template <class F>
bool AnyOf(const ButtonDef& b, F&& key, const bool* mouse) {
    for (const char* k : b.keys)
        if (key(KeyIndex(k))) return true;
    return b.mouse >= 0 && mouse[b.mouse];
}

}  // namespace

const std::vector<std::string>& Input::keyNames() {
    static const std::vector<std::string> names = MakeKeyNames();
    return names;
}

// The one lookup by key name that does not throw, for checking a name before using it.
bool Input::IsKeyName(std::string_view name) {
    return S().index.count(name) > 0;
}

bool Input::GetKey(std::string_view name) {
    return S().held[KeyIndex(name)];
}
bool Input::GetKeyDown(std::string_view name) {
    return S().down[KeyIndex(name)];
}
bool Input::GetKeyUp(std::string_view name) {
    return S().up[KeyIndex(name)];
}
bool Input::anyKey() {
    const State& s = S();
    return std::any_of(s.held.begin(), s.held.end(), [](char h) { return h; }) ||
           std::any_of(std::begin(s.mouseHeld), std::end(s.mouseHeld), [](bool h) { return h; });
}

float Input::GetAxisRaw(std::string_view axis) {
    const size_t i = AxisIndex(axis);
    const float keys = KeysOf(i);
    // The stick must be strictly further out to win, so a tie goes to the keys: with "d" held and
    // the stick at -1 the result is 1. With no keys held, a stick at 0.4 gives 0.4.
    return std::fabs(S().stick[i]) > std::fabs(keys) ? S().stick[i] : keys;
}

float Input::GetAxis(std::string_view axis) {
    const size_t i = AxisIndex(axis);
    // As Advance last left it, so a key set after that does not show here until the next call,
    // though GetAxisRaw sees it at once.
    const float keys = S().smoothed[i];
    return std::fabs(S().stick[i]) > std::fabs(keys) ? S().stick[i] : keys;
}

bool Input::GetButton(std::string_view button) {
    return AnyOf(
        NamedButton(button), [](int k) { return bool(S().held[k]); }, S().mouseHeld);
}
bool Input::GetButtonDown(std::string_view button) {
    return AnyOf(
        NamedButton(button), [](int k) { return bool(S().down[k]); }, S().mouseDown);
}
bool Input::GetButtonUp(std::string_view button) {
    return AnyOf(
        NamedButton(button), [](int k) { return bool(S().up[k]); }, S().mouseUp);
}

bool Input::GetMouseButton(int button) {
    CheckMouse(button);
    return S().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    CheckMouse(button);
    return S().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    CheckMouse(button);
    return S().mouseUp[button];
}
Vector2 Input::mousePosition() {
    return S().mouse;
}

void Input::BeginFrame() {
    State& s = S();
    std::fill(s.down.begin(), s.down.end(), 0);
    std::fill(s.up.begin(), s.up.end(), 0);
    std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
    std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);
}

// A press and release between two BeginFrame calls leave both edges set and the key up, so a quick
// tap still shows in GetKeyDown although GetKey is false.
void Input::SetKey(std::string_view name, bool down) {
    State& s = S();
    const int k = KeyIndex(name);
    if (bool(s.held[k]) == down) return;  // key repeat
    s.held[k] = down;
    (down ? s.down : s.up)[k] = 1;
}

void Input::SetMouseButton(int button, bool down) {
    CheckMouse(button);
    State& s = S();
    if (s.mouseHeld[button] == down) return;
    s.mouseHeld[button] = down;
    (down ? s.mouseDown : s.mouseUp)[button] = true;
}

void Input::SetMousePosition(Vector2 screen) {
    S().mouse = screen;
}

// The value stays until the next call for this axis, ReleaseAll or Reset, so a feeder need only
// report changes.
void Input::SetStick(std::string_view axis, float value) {
    S().stick[AxisIndex(axis)] = Mathf::Clamp(value, -1.0f, 1.0f);
}

void Input::Advance(float seconds) {
    State& s = S();
    for (size_t i = 0; i < std::size(kAxes); ++i) {
        const float target = KeysOf(i);
        float& v = s.smoothed[i];
        if (target != 0 && v * target < 0) v = 0;  // reversing snaps through rest
        if (target != 0)
            v = Mathf::MoveTowards(v, target, kSensitivity * seconds);
        else
            v = Mathf::MoveTowards(v, 0, kGravity * seconds);
    }
}

// Sends up edges for what was held, so code waiting for a release still gets one; a BeginFrame
// before the frame reads them would lose them. The smoothed values are left alone, and Advance
// brings them back to rest.
void Input::ReleaseAll() {
    State& s = S();
    for (size_t k = 0; k < s.held.size(); ++k)
        if (s.held[k]) {
            s.held[k] = 0;
            s.up[k] = 1;
        }
    for (int b = 0; b < kMouseButtons; ++b) SetMouseButton(b, false);
    std::fill(std::begin(s.stick), std::end(s.stick), 0.0f);
}

// Unlike ReleaseAll this reports no releases, and the smoothed axes and the pointer go to zero at
// once.
void Input::Reset() {
    State& s = S();
    std::fill(s.held.begin(), s.held.end(), 0);
    BeginFrame();
    std::fill(std::begin(s.mouseHeld), std::end(s.mouseHeld), false);
    std::fill(std::begin(s.smoothed), std::end(s.smoothed), 0.0f);
    std::fill(std::begin(s.stick), std::end(s.stick), 0.0f);
    s.mouse = {};
}

}  // namespace quill
