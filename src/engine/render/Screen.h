#pragma once

namespace quill {

// The size of what the game draws into, in pixels. Headless runs keep the default; the window
// writes its drawable size here when it opens or resizes. Cameras and the UI read it.
class Screen {
public:
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96;
};

}  // namespace quill
