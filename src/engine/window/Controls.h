#pragma once
#include <string>
#include <vector>

namespace quill {

// What each key and game-controller button does, in one table: the keyboard handling, the pad
// handling and the README's controls list all follow it. Keys are Input's names, pad buttons
// and axes SDL's.
class Controls {
public:
    enum class Action {
        Accelerate,
        BrakeReverse,
        Steer,
        Handbrake,
        Camera,
        DetachTrailer,
        Pause,
        MenuMove,
        MenuPress,
        MenuBack,
        Fullscreen,
    };
    struct Binding {
        Action action;
        const char* what;               // as the README says it
        std::vector<std::string> keys;  // Input key names
        std::vector<std::string> pad;   // SDL controller button or axis names
    };
    static const std::vector<Binding>& table();
    static const Binding& Of(Action action);

    // A key or pad button of the action went down this frame / is held now.
    static bool Pressed(Action action);
    static bool Held(Action action);
};

}  // namespace quill
