#pragma once
#include <string>

struct SDL_Window;

namespace quill {

// The SDL window with its OpenGL 3.3 core context (functions through epoxy). One at a time;
// the constructor throws std::runtime_error with SDL's reason when there is no display or no
// GL 3.3.
class Window {
public:
    Window(const std::string& title, int width, int height, bool fullscreen, bool vsync);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The GL framebuffer in pixels, and the window in the units mouse events come in (they
    // differ on HiDPI screens).
    int pixelWidth() const;
    int pixelHeight() const;
    int width() const;
    int height() const;

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void Swap();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace quill
