#pragma once
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/core/Vector2.h"

union SDL_Event;

namespace quill {

// Turns SDL events into the engine's input: pointers (the mouse as pointer 0, each finger as
// pointer 1, 2, ...) into the EventSystem with SDL's top-left y flipped to the bottom-left
// origin and window units scaled to pixels; keys, mouse buttons and gamepad sticks into Input;
// typed text, backspace and enter into the focused control; window size changes into the
// Screen (and so the Canvas); the close button into Application::Quit; focus, minimise and
// restore into ApplicationState.
class SdlEventRouter {
public:
    // The window's size in event units and in pixels (they differ on HiDPI screens); also
    // sets the screen the cameras and the UI draw on.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    void Route(const SDL_Event& event);

    // Window units to screen pixels, origin bottom-left.
    Vector2 ToScreen(float windowX, float windowY) const;
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // The Input name of an SDL key code; empty for keys the game does not know.
    static std::string_view KeyName(int32_t sdlKeycode);
    // Sticks inside this are at rest (they seldom centre exactly).
    static constexpr float kStickDeadZone = 0.2f;

private:
    int PointerOfFinger(int64_t finger, bool add);
    void Resized(int windowWidth, int windowHeight);
    void RouteWindowState(uint8_t windowEvent);

    int windowWidth_ = 1280, windowHeight_ = 720;
    int pixelWidth_ = 1280, pixelHeight_ = 720;
    std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id
};

}  // namespace quill
