// Frame time of the windowed game under Mesa's software GL (llvmpipe) in a virtual X server:
// the menu and a loaded mission, each played by a scenario with --bench. Reported, not judged:
// the counters are the game's own median and 99th-percentile frame times and its peak
// resident memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* kMenu = R"({"name": "bench: the menu",
  "steps": [{"until": {"scene": "garage_scene"}, "timeout": 20}, {"frames": 300}]})";
// The heaviest mission: a truck delivery (truck, trailer, 14 traffic cars, walkers), the
// autopilot driving it; the frames are bounded by --frames, so it is measured mid-drive.
const char* kMission = R"({"name": "bench: a truck delivery on the autopilot",
  "session": {"missionNumber": 0, "gameMode": "Sports"}, "start": "GamePlay",
  "steps": [{"autopilot": true, "timeout": 600}]})";

// Runs the game on the scenario; false when it could not (no xvfb-run, no game binary).
bool Play(const char* scenario, int frames, double& median, double& p99, double& peak,
          std::string& why) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path game = bin / "truckgame";
    if (!fs::exists(game)) {
        why = game.string() + " is not built";
        return false;
    }
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        why = "xvfb-run is not installed";
        return false;
    }
    const fs::path file =
        fs::temp_directory_path() / ("quill-bench-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << scenario;
    // Mesa's software renderer on four threads, shadows on, at 1280x720.
    const std::string cmd =
        "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_AUDIODRIVER=dummy LP_NUM_THREADS=4 '" +
        game.string() + "' --windowed --no-vsync --bench --window-size 1280x720" +
        (frames > 0 ? " --frames " + std::to_string(frames) : std::string()) + " --scenario '" +
        file.string() + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    fs::remove(file);
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(median ([0-9.]+) ms, p99 ([0-9.]+) ms)"))) {
        why = "no frame times in the game's output:\n" + out;
        return false;
    }
    median = std::stod(m[1]);
    p99 = std::stod(m[2]);
    peak =
        std::regex_search(out, m, std::regex(R"(peak memory ([0-9.]+) MB)")) ? std::stod(m[1]) : 0;
    return true;
}

void Run(benchmark::State& state, const char* scenario, int frames = 0) {
    for (auto _ : state) {
        double median = 0, p99 = 0, peak = 0;
        std::string why;
        if (!Play(scenario, frames, median, p99, peak, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(median / 1000);
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["peak_MB"] = peak;  // the game's own, window and GL included
    }
}

void BM_WindowedMenuFrame(benchmark::State& state) {
    Run(state, kMenu);
}
void BM_WindowedMissionFrame(benchmark::State& state) {
    Run(state, kMission, 2400);
}
BENCHMARK(BM_WindowedMenuFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowedMissionFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
