#pragma once
#include <string>

namespace truckgame {

// The windowed layer (window, GL renderer, mixer, UI painter) lives in a module of its own so a
// headless start loads none of SDL, GL, ImGui and the shaping libraries. Opening it installs
// the windowed loop into the runner (its static initialiser).
class WindowModule {
public:
    // The module's file: beside the program, in ../lib/truckgame/ (as installed, and in the
    // build tree), never looked up through the current folder or the library path.
    static std::string Path();
    // Opens the module once for the rest of the process; on failure, says why in `error`
    // (naming the file).
    static bool Load(std::string& error);
};

}  // namespace truckgame
