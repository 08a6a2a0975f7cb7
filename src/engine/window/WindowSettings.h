#pragma once
#include <string>

namespace quill {

// How the windowed game opens its window; the command line writes these before the run.
// Defined in WindowSettings.cpp, not inline: the program writes them and the windowed module
// (opened later) reads them, and only a definition in the always-loaded library is one both
// share.
class WindowSettings {
public:
    static int width;  // window size in screen units (not pixels on HiDPI)
    static int height;
    static bool fullscreen;  // desktop-sized, borderless
    static bool vsync;
    static bool shadows;  // the sun's shadow map; off: soft blobs under bodies
    static std::string title;
};

}  // namespace quill
