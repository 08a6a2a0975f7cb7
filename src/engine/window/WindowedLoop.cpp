/*
 * Opens the window, puts the GL renderer and the SDL mixer in place of the current backends, runs
 * one of two frame loops and restores the recorders on the way out. With a scenario or the
 * autopilot the runner does the stepping and calls back through its frame presenter; otherwise the
 * loop here ticks the world by measured time. Both ways share the lambdas that pump events, paint
 * and keep a picture, as well as the frame count and the list of costs. The GL context must exist
 * before the renderer and the Presenter are made, and must outlive both.
 */
#include "engine/window/WindowedLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlImGuiRenderer.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioExecutor.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UiGraphics.h"
#include "engine/window/BlobShadows.h"
#include "engine/window/CameraViewport.h"
#include "engine/window/Input.h"
#include "engine/window/Screenshot.h"
#include "engine/window/SdlEventRouter.h"
#include "engine/window/UiPainter.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSettings.h"

namespace quill {

namespace {

using Clock = std::chrono::steady_clock;

// Everything that needs the GL context, made after it and gone before it.
struct Presenter {
    GlImGuiRenderer ui;
    UiPainter painter;
    // The painter supplies the font's pixels, the GL renderer turns them into a texture, and the
    // painter gets that texture back for its draw data. Both members must therefore be built
    // before this body runs.
    Presenter() {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        painter.FontPixels(&pixels, &w, &h);
        painter.SetFontTexture(ui.UploadFont(pixels, w, h));
    }
};

// Takes its own copy of the costs because it sorts them. An empty list prints nothing, which also
// keeps size() - 1 and back() below valid.
void PrintBench(const Runner& runner, std::vector<double> costs) {
    if (costs.empty()) return;
    std::sort(costs.begin(), costs.end());
    // Picks the cost at index q * size, rounded down. With 10 costs the median is index 5, the
    // upper of the middle two, and p99 is 9.9 cut to 9, the same as the worst. The min keeps a q
    // of 1 inside the list.
    auto at = [&](double q) { return costs[std::min(costs.size() - 1, size_t(q * costs.size()))]; };
    char buf[200];
    snprintf(buf, sizeof buf,
             "bench: frame time median %.2f ms, p99 %.2f ms, worst %.2f ms over %zu frames "
             "(%dx%d), peak memory %.1f MB",
             at(0.5), at(0.99), costs.back(), costs.size(), Screen::width, Screen::height,
             Application::peakResidentMegabytes());
    runner.Say(buf);
}

// The initialiser's side effect is what counts: loading this module hands Run to the runner. The
// stored true just gives the constant a value.
const bool installed = [] {
    Runner::SetWindowedLoop([](Runner& r) { return WindowedLoop::Run(r); });
    return true;
}();

}  // namespace

int WindowedLoop::Run(Runner& runner) {
    const RunOptions& o = runner.options();
    // Declared in this order so that an early return destroys the presenter first, while the
    // window's context still exists.
    std::unique_ptr<Window> window;
    std::unique_ptr<Presenter> presenter;
    try {
        window = std::make_unique<Window>(WindowSettings::title, WindowSettings::width,
                                          WindowSettings::height, WindowSettings::fullscreen,
                                          WindowSettings::vsync);
        auto backend = std::make_unique<GlRenderBackend>();
        // Has to be set before the move below, which leaves this pointer empty.
        backend->shadows = WindowSettings::shadows;
        RenderSystem::Get().SetBackend(std::move(backend));
        presenter = std::make_unique<Presenter>();
        // Cameras aimed at a UI rectangle (the map) first, then the shadows they see.
        RenderSystem::Get().SetViewDecorator([](const Camera& camera, RenderView& view) {
            CameraViewport::Apply(camera, view);
            if (!WindowSettings::shadows) BlobShadows::Decorate(camera, view);
        });
    } catch (const std::runtime_error& e) {
        // The Presenter can fail after the GL backend has been installed. Replacing the backend
        // here, before the return destroys the window, keeps it from outlasting its context.
        RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>());
        std::cerr << "truckgame: " << e.what() << " (--headless runs without a window)\n";
        return kExitFailed;
    }
    // Gamepads are optional: a failure is logged and the run goes on with the other input.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarning(std::string("input: no gamepads: ") + SDL_GetError());
    // A null result leaves the audio backend that was already installed, so a machine without a
    // usable sound device can still play.
    if (auto mixer = SdlMixerAudioBackend::Open()) AudioSystem::Get().SetBackend(std::move(mixer));

    SdlEventRouter router;
    router.SetSizes(window->width(), window->height(), window->pixelWidth(), window->pixelHeight());
    Input::Reset();

    // BeginFrame comes before the new events, and F11 is looked up once the queue is empty, so a
    // press that arrives in this pump is acted on in this pump.
    auto pump = [&] {
        Input::BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) router.Route(e);
        // Comparing sizes at every pump catches a resize whatever caused it. One caused by F11
        // below reaches the router in a later pump.
        if (window->pixelWidth() != router.pixelWidth() ||
            window->pixelHeight() != router.pixelHeight())
            router.SetSizes(window->width(), window->height(), window->pixelWidth(),
                            window->pixelHeight());
        if (Input::GetKeyDown("f11")) window->SetFullscreen(!window->fullscreen());
    };
    // The first failure recorded stays: a failed picture outranks the run's own result, and that
    // outranks a scene's content error.
    int status = kExitOk;
    // The frame as drawn (before its swap), kept for the picture.
    struct Frame {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
    } kept;
    // Must run after paint and before Swap, because the back buffer's contents are undefined once
    // it has been swapped.
    auto keep = [&] {
        kept = {Screen::width, Screen::height,
                Screenshot::ReadFramebuffer(Screen::width, Screen::height)};
    };
    // Does nothing when no file was asked for or no frame was kept. A failed write changes the
    // exit status but lets the shutdown below run in full.
    auto screenshot = [&] {
        if (o.screenshot.empty() || kept.rgb.empty()) return;
        try {
            Screenshot::WritePng(o.screenshot, kept.width, kept.height, kept.rgb);
            runner.Say("screenshot: " + o.screenshot + " (" + std::to_string(kept.width) + "x" +
                       std::to_string(kept.height) + ")");
        } catch (const std::runtime_error& err) {
            std::cerr << "truckgame: " << err.what() << "\n";
            status = kExitFailed;
        }
    };
    auto paint = [&](double dt) {
        // A scene that failed to load draws nothing: say why, naming the file and the field.
        const std::string& error = SceneManager::lastError();
        // An empty text is passed when there is no error, so a notice from an earlier failed load
        // does not stay up.
        presenter->painter.SetNotice(error.empty() ? "" : "Content error: " + error);
        ImDrawData* ui = presenter->painter.Paint(UiGraphics::Collect(), Screen::width,
                                                  Screen::height, float(dt));
        presenter->ui.Render(*ui, Screen::width, Screen::height);
    };

    const int64_t frames = o.frames.value_or(-1);  // none: until the game quits
    std::vector<double> costs;
    int64_t n = 0;
    // Chooses between the two loops. In this mode the --frames count is used here just to pick the
    // frame for the picture; the runner's return ends the run.
    const bool fixedFrames = !o.scenario.empty() || o.autopilot;
    if (fixedFrames) {
        // A scenario (or the autopilot) keeps its fixed frames; each one is drawn and shown as it
        // ends, as fast as the display allows. The picture is of the frame the last step left,
        // or of frame --frames when that comes first.
        pump();
        // A frame's cost runs from the end of the one before: the world's tick, then drawing.
        Clock::time_point previous = Clock::now();
        std::string shotAsked;  // a "screenshot" step's file, saved from the next frame
        // The step just leaves a file name. The presenter takes the picture after its next paint,
        // so the UI is in it too.
        ScenarioHooks::Get().screenshot = [&](const std::string& file) { shotAsked = file; };
        Runner::SetFramePresenter([&] {
            paint(runner.frameSeconds());
            ++n;
            // Which frame is the last is not known here, so each one overwrites the one before.
            // With --frames 3 and a run of five frames, the third is left; without --frames, the
            // fifth is. The readback is skipped when no picture was asked for.
            if (!o.screenshot.empty() && (frames < 0 || n <= frames)) keep();
            if (!shotAsked.empty()) {
                // Takes the name and clears it before writing, so a failed write is reported once
                // and not tried again on each later frame.
                const std::string file = std::exchange(shotAsked, {});
                try {
                    Screenshot::WritePng(
                        file, Screen::width, Screen::height,
                        Screenshot::ReadFramebuffer(Screen::width, Screen::height));
                    runner.Say("screenshot: " + file);
                } catch (const std::runtime_error& err) {
                    std::cerr << "truckgame: " << err.what() << "\n";
                    status = kExitFailed;
                }
            }
            window->Swap();
            // Events are gathered after the swap, ready for the runner's next step; the pump
            // before the run served the first one.
            pump();
            // Advances by the runner's fixed step and not by measured time, so this part of the
            // input does not depend on how fast the machine draws.
            Input::Advance(float(runner.frameSeconds()));
            const Clock::time_point now = Clock::now();
            costs.push_back(std::chrono::duration<double, std::milli>(now - previous).count());
            previous = now;
        });
        // A scenario wins when both it and the autopilot were asked for.
        const int rc =
            o.scenario.empty() ? runner.PlayAutopilot() : RunScenario(runner, o.scenario);
        // The presenter and the hook hold references to locals of this block, so both must be
        // removed before it ends.
        Runner::SetFramePresenter({});
        ScenarioHooks::Get().screenshot = {};
        screenshot();
        if (status == kExitOk) status = rc;
    }
    Clock::time_point last = Clock::now();
    bool first = true;
    // Skipped after a fixed-frame run. The count is tested before each frame, so --frames 2 draws
    // with n at 0 and 1 and stops at 2, and --frames 0 draws nothing.
    while (!fixedFrames && !Application::quitRequested() && (frames < 0 || n < frames)) {
        const Clock::time_point start = Clock::now();
        pump();
        // The first frame has no previous one to measure from.
        const double dt =
            first ? 1.0 / 60 : std::max(1e-4, std::chrono::duration<double>(start - last).count());
        first = false;
        // Measuring from start to start puts the swap and any delay into the next step: starts at
        // 0 ms and 16 ms give a dt of 0.016. The floor of 0.0001 above keeps dt positive even if
        // the clock has not moved.
        last = start;
        // Comes before the tick so that the world reads input already advanced by the same dt.
        Input::Advance(float(dt));
        World::Get().Tick(dt);
        paint(dt);
        ++n;

        // Asked after the tick, which may itself have requested the quit. The picture has to be
        // taken now, since the loop will not come round again.
        const bool lastFrame = (frames >= 0 && n >= frames) || Application::quitRequested();
        if (lastFrame && !o.screenshot.empty()) {
            keep();
            screenshot();
        }
        window->Swap();
        // The cost includes the swap, and so any wait for vsync, but not the delay below.
        costs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Without vsync the game's own frame rate, if it set one, keeps the pace.
        if (!WindowSettings::vsync && Application::targetFrameRate > 0) {
            const double budget = 1000.0 / Application::targetFrameRate;
            // At a target of 60 the budget is 16.67 ms; a frame that cost 10.2 ms leaves 6.47, cut
            // to a delay of 6 whole milliseconds. A frame over its budget is not delayed.
            if (costs.back() < budget) SDL_Delay(Uint32(budget - costs.back()));
        }
    }

    char buf[200];
    // snprintf stops at the buffer's 200 bytes, so a very long scene name is cut short and cannot
    // overrun it.
    snprintf(buf, sizeof buf, "windowed: %lld frames, %.2f s of game time, scene %s", (long long)n,
             Time::time, SceneManager::GetActiveScene().name.c_str());
    runner.Say(buf);
    if (o.bench) PrintBench(runner, std::move(costs));

    // The recorders take over again before the devices and the context go.
    RenderSystem::Get().SetViewDecorator({});
    AudioSystem::Get().SetBackend(std::make_unique<RecordingAudioBackend>());
    // Goes before the window for the same reason as on the failure path: the GL backend must not
    // outlast its context.
    RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>());
    presenter.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_Quit();  // also lets go of SDL's D-Bus connection
    if (status == kExitOk && !SceneManager::lastError().empty()) status = kExitBadInput;
    return status;
}

}  // namespace quill
