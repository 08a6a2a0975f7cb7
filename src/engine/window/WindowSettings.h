#pragma once
#include <string>

namespace quill {

// How the windowed game opens its window; the command line writes these before the run.
class WindowSettings {
public:
    static inline int width = 1280;  // window size in screen units (not pixels on HiDPI)
    static inline int height = 720;
    static inline bool fullscreen = false;  // desktop-sized, borderless
    static inline bool vsync = true;
    static inline bool shadows = true;  // the sun's shadow map; off: soft blobs under bodies
    static inline std::string title = "Truck Game";
};

}  // namespace quill
