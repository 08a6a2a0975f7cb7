#pragma once

namespace quill {

// Focus, pause and quit as the platform reports them, handed to every component that asks by
// the method names `OnApplicationFocus(bool)`, `OnApplicationPause(bool)` and
// `OnApplicationQuit()` in its method table (components of active objects that are enabled,
// active scene first, then the surviving ones; each call guarded).
//
// The app has the focus while its window has it, it is not in the background and nothing
// full-screen outside the game (an ad) covers it. Order of the calls: going to the background
// delivers focus false, then pause true; coming back delivers pause false, then focus true.
class ApplicationState {
public:
    // The window gained or lost the input focus.
    static void SetWindowFocus(bool focused);
    // The app went to the background (minimised, hidden) or came back.
    static void SetInBackground(bool background);
    // A full-screen view outside the game (an ad) came up or went away; nests.
    static void SetCovered(bool covered);
    // The run ends: `OnApplicationQuit` once per run, before the scene is torn down.
    static void Quit();

    static bool hasFocus();
    static bool isPaused();
    static bool hasQuit();
    // A fresh app run: focused, in front, uncovered, not quit. Delivers nothing.
    static void Reset();
};

}  // namespace quill
