#pragma once

namespace quill {

class Runner;

// The windowed game's frame loop, installed into the runner at program start: opens the
// window, puts the GL renderer and the mixer in place of the headless recorders, then each
// frame pumps events into the input, ticks the world by the measured frame time (the world
// clamps long frames), draws the UI over the 3D view and swaps. Runs until the window closes
// or the game quits, or for --frames frames; --screenshot saves the last frame. F11 toggles
// fullscreen.
class WindowedLoop {
public:
    // Exit status: 0 done, 1 no window or screenshot failed, 2 a scene failed to load.
    static int Run(Runner& runner);
};

}  // namespace quill
