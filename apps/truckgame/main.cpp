// The game binary: parses the command line and hands over to the runner.
#include <CLI/CLI.hpp>

#include "engine/runner/Runner.h"

int main(int argc, char** argv) {
    quill::RunOptions o;
    CLI::App app{"Truck Game: drive trucks, car carriers and cars, fly the helicopter."};
    app.add_flag("--headless", o.headless, "no window: fixed 1/60 s frames");
    app.add_option("--scenario", o.scenario, "play a scenario file (implies --headless)")
        ->check(CLI::ExistingFile);
    app.add_flag("--autopilot", o.autopilot, "play the missions like a player would");
    app.add_option(
        "--data-dir", o.dataDir,
        "folder for prefs, caches and the journal (a fresh temporary one for --scenario)");
    uint64_t seed = 0;
    auto* seedOpt = app.add_option("--seed", seed, "seed of the random source");
    int64_t frames = 0;
    auto* framesOpt = app.add_option("--frames", frames, "frames to run headless (default 600)")
                          ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "windowed: save a PNG after --frames");
    app.add_flag("--journal", o.journal, "print what the outside-service clients received");
    app.add_flag("--bench", o.bench, "print frame-time figures");
    app.add_flag("--quiet", o.quiet, "print nothing but errors");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int rc = app.exit(e);
        return rc == 0 ? 0 : quill::kExitBadInput;
    }
    if (*seedOpt) o.seed = seed;
    if (*framesOpt) o.frames = frames;
    if (!o.scenario.empty()) o.headless = true;
    quill::Runner runner(o);
    return runner.Run();
}
