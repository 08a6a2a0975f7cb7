/*
 * Opens an SDL window with an OpenGL context and answers size, fullscreen and swap requests on it.
 * The constructor acquires the SDL subsystems, then the window, then the context; a failure
 * releases what was already acquired before throwing, because the destructor does not run for an
 * object whose constructor threw. The destructor releases the same three in reverse. Sizes are
 * asked of SDL on each call, so a resize needs no bookkeeping here.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>

#include "engine/core/Debug.h"

namespace quill {

namespace {
std::runtime_error SdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}
}  // namespace

Window::Window(const std::string& title, int width, int height, bool fullscreen, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw SdlError("cannot start SDL video (is there a display?)");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        // The error text is copied before the cleanup, whose own SDL calls could replace SDL's
        // last error.
        std::runtime_error e = SdlError("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw e;
    }
    // SDL also makes the new context current on this thread; the swap interval and glGetString
    // calls below depend on that.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::runtime_error e = SdlError("cannot make an OpenGL 3.3 core context");
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw e;
    }
    fullscreen_ = fullscreen;
    // SDL falls back to drawing offscreen when there is no display: fine for screenshots, but
    // nobody sees that window.
    if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen")
        Debug::LogWarning("window: no display, drawing offscreen (nothing is shown on screen)");
    // Adaptive vsync where the driver has it, plain vsync otherwise; neither is not an error.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
    Debug::Log(std::string("window: ") + std::to_string(pixelWidth()) + "x" +
               std::to_string(pixelHeight()) + " on " + SDL_GetCurrentVideoDriver() + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // `fullscreen_` changes only once SDL accepts the switch, so after a refusal the early return
    // above does not block another try.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("window: cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace quill
