// The game binary: parses the command line and hands over to the runner.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "WindowModule.h"
#include "engine/render/Screen.h"
#include "engine/runner/Runner.h"
#include "engine/window/WindowSettings.h"
#include "kit/settings/VornixSettings.h"

namespace {
// "1280x720" into width and height; false for anything else.
bool ParseSize(const std::string& s, int& w, int& h) {
    // The fourth conversion catches trailing text: "1280x720" converts three items and passes,
    // "1280x720p" converts four and fails, "1280x" only two. The caller's w and h may be
    // overwritten even when the result is false.
    char x = 0, extra = 0;
    return std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && x == 'x' && w > 0 &&
           h > 0;
}
}  // namespace

// Turns the flags into RunOptions and the static window and screen settings, then loads the
// windowed module if needed and runs. The order matters: bad input returns kExitBadInput before
// the module is opened or the runner built.
int main(int argc, char** argv) {
    quill::RunOptions o;
    CLI::App app{"Truck Game: drive trucks, car carriers and cars, fly the helicopter."};
    auto* headlessOpt = app.add_flag("--headless", o.headless, "no window: fixed 1/60 s frames");
    // A window is already the default, so this flag matters only with --scenario, which would
    // otherwise turn headless on.
    bool windowed = false;
    app.add_flag("--windowed", windowed, "open a window (the default; needs a display)")
        ->excludes(headlessOpt);
    std::string windowSize;
    app.add_option("--window-size", windowSize,
                   "WIDTHxHEIGHT of the window, or of the screen the UI lays out on "
                   "headless (default 1280x720)")
        ->check([](const std::string& s) {
            // Parses into throw-away variables; CLI11 takes an empty string as valid and any other
            // text as the error to show.
            int w = 0, h = 0;
            return ParseSize(s, w, h) ? std::string() : "expected WIDTHxHEIGHT, e.g. 1280x720";
        });
    app.add_flag("--fullscreen", quill::WindowSettings::fullscreen,
                 "windowed: fill the screen (F11 toggles)");
    // The setting is positive and the flag negative, so the flag goes through a local that changes
    // the setting only when given.
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "windowed: do not wait for the display's refresh");
    bool noShadows = false;
    app.add_flag("--no-shadows", noShadows,
                 "windowed: soft blobs under bodies instead of the sun's shadow map");
    auto* scenarioOpt = app.add_option("--scenario", o.scenario,
                                       "play a scenario file (headless unless --windowed)")
                            ->check(CLI::ExistingFile);
    app.add_flag("--autopilot", o.autopilot, "play the missions like a player would");
    // A scenario names its server in its own settings.
    std::string publisherApi;
    app.add_option("--publisher-api", publisherApi,
                   "HOST:PORT of the publisher-API server to talk to (an --autopilot run "
                   "talks to none otherwise)")
        ->excludes(scenarioOpt);
    app.add_option("--data-dir", o.dataDir,
                   "prefs, caches, journal (fresh temporary one for --scenario, --autopilot)");
    // Whether the option was given is asked of seedOpt, not of the value, so --seed 0 differs from
    // no seed at all. The frames option works the same way.
    uint64_t seed = 0;
    auto* seedOpt = app.add_option("--seed", seed, "seed of the random source");
    int64_t frames = 0;
    auto* framesOpt = app.add_option("--frames", frames,
                                     "frames to run (headless default 600; windowed until closed)")
                          ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot,
                   "windowed: save a PNG after --frames or the scenario");
    app.add_flag("--journal", o.journal, "print what the outside-service clients received");
    app.add_flag("--bench", o.bench, "print frame-time figures");
    app.add_flag("--quiet", o.quiet, "print nothing but errors");
    app.footer(
        "Files:\n"
        "  data    $XDG_DATA_HOME/truckgame (~/.local/share/truckgame): the player's prefs,\n"
        "          remote-config and funnel caches, the service journal, the device id and\n"
        "          private secrets; folder 0700, files 0600. --data-dir uses another.\n"
        "  log     $XDG_STATE_HOME/truckgame/truckgame.log (~/.local/state/truckgame);\n"
        "          with --data-dir or a scenario, truckgame.log in that data folder.\n"
        "  content share/truckgame beside the program's bin/ folder; TRUCKGAME_CONTENT=DIR\n"
        "          uses another.\n"
        "Reset: quit the game, then rm -r ~/.local/share/truckgame ~/.local/state/truckgame\n"
        "(a fresh start; --data-dir DIR tries one without touching the player's).");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error. Help gives 0; CLI11's various error codes are folded into
        // one.
        int rc = app.exit(e);
        return rc == 0 ? 0 : quill::kExitBadInput;
    }
    if (!publisherApi.empty()) {
        // An empty string means the address was accepted, otherwise it is the reason to print.
        const std::string why = quill::VornixSettings::NamePublisherApi(publisherApi);
        if (!why.empty()) {
            std::cerr << "truckgame: --publisher-api " << publisherApi << ": " << why << "\n";
            return quill::kExitBadInput;
        }
    }
    // An option converts to true when it was on the command line; if not, RunOptions keeps its own
    // default.
    if (*seedOpt) o.seed = seed;
    if (*framesOpt) o.frames = frames;
    // Must come before the screenshot check, so that --scenario with --screenshot but no
    // --windowed is refused as well.
    if (!o.scenario.empty() && !windowed) o.headless = true;
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "truckgame: --screenshot needs a window; drop --headless\n";
        return quill::kExitBadInput;
    }
    if (!windowSize.empty())
        ParseSize(windowSize, quill::WindowSettings::width, quill::WindowSettings::height);
    // Headless the UI lays out and hit-tests on a screen of the same size.
    if (o.headless) {
        // Copied after --window-size is applied; without that option the window's default size
        // carries over.
        quill::Screen::width = quill::WindowSettings::width;
        quill::Screen::height = quill::WindowSettings::height;
    }
    if (noVsync) quill::WindowSettings::vsync = false;
    if (noShadows) quill::WindowSettings::shadows = false;
    // Only a run that opens a window pays for loading the windowed layer.
    if (!o.headless && !o.journal) {
        // A --journal run skips the module too, even when --headless was not given.
        std::string why;
        if (!truckgame::WindowModule::Load(why)) {
            std::cerr << "truckgame: " << why << "\n(--headless runs without it)\n";
            // A different code from bad input: the command line was fine, but the module could not
            // be opened.
            return quill::kExitFailed;
        }
    }
    // Built after the module is open, because opening it installs the windowed loop into the
    // runner. Run's result becomes the exit code.
    quill::Runner runner(o);
    return runner.Run();
}
