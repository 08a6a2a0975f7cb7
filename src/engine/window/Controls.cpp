/*
 * Tells whether a game action was pressed or is held, by finding its row in one constant table and
 * asking Input about each bound key and pad button. Pressed and Held share one search that stops
 * at the first yes, differing only in the Input query they pass.
 */
#include "engine/window/Controls.h"

#include "engine/window/Input.h"
#include "engine/window/InputEvents.h"

namespace quill {

namespace {

template <class F>
bool Any(const Controls::Binding& b, F&& key) {
    for (const std::string& k : b.keys)
        if (key(k)) return true;
    for (const std::string& p : b.pad) {
        // Axis names give -1 and are skipped, so a trigger or stick never counts here:
        // "righttrigger" is passed over, while "dpup" is 11 and asks for "joystick button 11".
        const int i = InputEvents::PadButtonIndex(p);
        if (i >= 0 && key(InputEvents::PadButtonKey(i))) return true;
    }
    return false;
}

}  // namespace

const std::vector<Controls::Binding>& Controls::table() {
    using A = Action;
    // Built on first use and never freed, so references stay valid until exit. A key name Input
    // does not know throws when polled.
    static const auto* t = new std::vector<Binding>{
        {A::Accelerate, "accelerate", {"up", "w"}, {"righttrigger"}},
        {A::BrakeReverse, "brake, reverse", {"down", "s"}, {"lefttrigger"}},
        {A::Steer, "steer", {"left", "right", "a", "d"}, {"leftx"}},
        {A::Handbrake, "handbrake", {"space"}, {"x"}},
        {A::Camera, "change the camera", {"c"}, {"y"}},
        {A::DetachTrailer, "detach the trailer", {"t"}, {"rightshoulder"}},
        {A::Pause, "pause, resume", {"escape"}, {"start"}},
        {A::MenuMove,
         "menus: move the focus",
         {"up", "down", "left", "right"},
         {"dpup", "dpdown", "dpleft", "dpright"}},
        {A::MenuPress, "menus: press the focused button", {"return"}, {"a"}},
        {A::MenuBack, "menus: back (the exit dialog on the main menu)", {"escape"}, {"b"}},
        {A::Fullscreen, "window: full screen on/off", {"f11"}, {}},
    };
    return *t;
}

const Controls::Binding& Controls::Of(Action action) {
    for (const Binding& b : table())
        if (b.action == action) return b;
    return table().front();
}

bool Controls::Pressed(Action action) {
    return Any(Of(action), [](const std::string& k) { return Input::GetKeyDown(k); });
}

bool Controls::Held(Action action) {
    return Any(Of(action), [](const std::string& k) { return Input::GetKey(k); });
}

}  // namespace quill
