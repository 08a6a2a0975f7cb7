// Whole-game costs, headless, as the player's build runs them: one frame of the gameplay scene
// with the truck's trailer coupled and its 14 traffic cars (or twenty) about, the autopilot playing a whole
// mission as fast as the machine allows, loading the gameplay scene, and start-up to the main
// menu. Each benchmark also reports the process's peak resident memory so far (run one alone
// with --benchmark_filter for its own peak).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/autopilot/MissionAutopilot.h"
#include "game/session/GameManager.h"
#include "packages/traffic/TrafficSpawner.h"

// Under `valgrind --tool=callgrind --collect-atstart=no` only the timed frames are counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUILL_PROFILE_START() CALLGRIND_START_INSTRUMENTATION
#define QUILL_PROFILE_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define QUILL_PROFILE_START() ((void)0)
#define QUILL_PROFILE_STOP() ((void)0)
#endif

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;  // the headless runner's fixed frame

double Since(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A fresh process's state, as the headless runner starts it.
void Fresh() {
    World::Get().Reset();
    Resources::Clear();
    Physics::ResetSettings();
    MissionAutopilot::Get().Reset();
    SceneManager::SetDeterministic(true);
    Random::InitState(1);
}

// As a scenario starting in "GamePlay" does: the first scene (the kit's objects that live on)
// for one frame, then the gameplay scene once it is active.
void LoadMission(const std::string& mode, int number) {
    Fresh();
    GameManager& session = GameManager::Instance();
    session.Reset();
    session.gameMode = mode;
    session.missionNumber = number;
    SceneManager::Init();
    SceneManager::LoadSceneNow(SceneManager::buildList().front());
    World::Get().Tick(kFrame);
    SceneManager::LoadScene("GamePlay");
    for (int i = 0; i < 600 && SceneManager::GetActiveScene().name != "GamePlay"; ++i)
        World::Get().Tick(kFrame);
}

// Frames with the autopilot at the wheel until `done` or `limit` game seconds; false on time-out.
template <class F>
bool PlayUntil(F done, double limit) {
    const double from = Time::time;
    while (!done()) {
        if (Time::time - from > limit) return false;
        MissionAutopilot::Get().Tick();
        World::Get().Tick(kFrame);
    }
    return true;
}

void GamePlayFrame(benchmark::State& state) {
    LoadMission("Sports", 0);  // the truck and its car carrier
    if (!PlayUntil([] { return GameManager::Instance().isTrailerAttach; }, 120)) {
        state.SkipWithError(
            ("the trailer is not coupled: " + MissionAutopilot::Get().status()).c_str());
        return;
    }
    auto* spawner = FindObjectOfType<TrafficSpawner>();
    if (!spawner) {
        state.SkipWithError("no active traffic spawner");
        return;
    }
    // 14 is the mission as shipped (BareMission/14 in physics_bench is its bare step); 20 the
    // figure kept since the first rounds.
    const int cars = int(state.range(0));
    spawner->maxCars = cars;
    PlayUntil([&] { return spawner->activeCount() >= cars; }, 30);

    std::vector<double> ms;
    ms.reserve(size_t(state.max_iterations));
    int traffic = 0;
    QUILL_PROFILE_START();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        MissionAutopilot::Get().Tick();
        World::Get().Tick(kFrame);
        const double s = Since(t0);
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
        traffic = std::min(traffic == 0 ? spawner->activeCount() : traffic, spawner->activeCount());
    }
    QUILL_PROFILE_STOP();
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
    state.counters["traffic_min"] = traffic;
    state.counters["coupled"] = GameManager::Instance().isTrailerAttach;
    state.counters["physics_steps_per_frame"] = kFrame / Time::fixedDeltaTime;
    state.counters["peak_MB"] = Application::peakResidentMegabytes();
    Fresh();
}
BENCHMARK(GamePlayFrame)->Arg(14)->Arg(20)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct Mission {
    const char* mode;
    int number;
};

// Game seconds played per real second, from the scene load to the mission-complete dialog
// (`speedup`), and the same for the playing alone, the load left out (`play_speedup`).
void WholeMission(benchmark::State& state, Mission m) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        LoadMission(m.mode, m.number);
        const double loaded = Since(t0);
        const double from = Time::time;
        const int64_t frames = Time::frameCount;
        bool complete = false;
        while (!(complete = MissionAutopilot::Get().Tick()) && Time::time - from < 900)
            World::Get().Tick(kFrame);
        const double real = Since(t0);
        if (!complete) {
            state.SkipWithError(("not complete: " + MissionAutopilot::Get().status()).c_str());
            return;
        }
        state.counters["game_s"] = Time::time - from;
        state.counters["frames"] = double(Time::frameCount - frames);
        state.counters["load_ms"] = loaded * 1e3;
        state.counters["speedup"] = (Time::time - from) / real;
        state.counters["play_speedup"] = (Time::time - from) / (real - loaded);
        state.SetLabel(GameManager::Instance().missionType);
    }
    state.counters["peak_MB"] = Application::peakResidentMegabytes();
    Fresh();
}
BENCHMARK_CAPTURE(WholeMission, Sports0, Mission{"Sports", 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeMission, Sports1, Mission{"Sports", 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeMission, Sports3, Mission{"Sports", 3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void LoadGamePlay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        SceneManager::LoadSceneNow("GamePlay");
    }
    state.counters["peak_MB"] = Application::peakResidentMegabytes();
    Fresh();
}
BENCHMARK(LoadGamePlay)->Iterations(5)->Unit(benchmark::kMillisecond);

// From the first scene of the build list to the main menu being the active scene.
void StartToMenu(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        SceneManager::Init();
        SceneManager::LoadSceneNow(SceneManager::buildList().front());
        const int64_t frames = Time::frameCount;
        const double from = Time::time;
        while (SceneManager::GetActiveScene().name != "garage_scene") {
            if (Time::time - from > 60) {
                state.SkipWithError("the main menu is not up after 60 s of game time");
                return;
            }
            World::Get().Tick(kFrame);
        }
        state.counters["frames"] = double(Time::frameCount - frames);
        state.counters["game_s"] = Time::time - from;
    }
    state.counters["peak_MB"] = Application::peakResidentMegabytes();
    Fresh();
}
BENCHMARK(StartToMenu)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The player's data (prefs, remote config) goes to a throw-away folder, not the user's.
    std::string dir = (std::filesystem::temp_directory_path() / "quill-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::perror("cannot make a temporary data folder");
        return 1;
    }
    Application::SetPersistentDataPath(dir);
    Application::isHeadless = true;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak resident memory: %.1f MB\n", Application::peakResidentMegabytes());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
