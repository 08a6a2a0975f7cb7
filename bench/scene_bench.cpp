// Cost of the frame loop and of loading content.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runner/ScenarioParser.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {

using namespace quill;

class Idle : public Behaviour {
public:
    int x = 0;
};

// Overrides Update where Idle does not, so the two benchmarks separate the cost of holding
// components from the cost of calling their Update.
class Busy : public Behaviour {
public:
    int x = 0;
    void Update() override { ++x; }
};

Registration<Idle, Behaviour> idleType("BenchIdle", [](auto&) {});
Registration<Busy, Behaviour> busyType("BenchBusy", [](auto&) {});

template <class T>
void Frame(benchmark::State& state) {
    // The World is shared by the whole process, so objects left by an earlier benchmark would
    // otherwise be ticked in this one too.
    World::Get().Reset();
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("o")->AddComponent<T>();
    World::Get().Tick(1.0 / 60);  // the Starts
    for (auto _ : state) World::Get().Tick(1.0 / 60);
    state.counters["components"] = double(state.range(0));
    World::Get().Reset();
}

void BM_FrameEmpty(benchmark::State& state) {
    World::Get().Reset();
    for (auto _ : state) World::Get().Tick(1.0 / 60);
}
BENCHMARK(BM_FrameEmpty);

void BM_FrameIdleComponents(benchmark::State& state) {
    Frame<Idle>(state);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(1000);

void BM_FrameUpdatingComponents(benchmark::State& state) {
    Frame<Busy>(state);
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(1000);

void BM_LoadTestScene(benchmark::State& state) {
    World::Get().Reset();
    // Init stays outside the timed loop, so only the repeated loads are measured.
    SceneManager::Init();
    for (auto _ : state) SceneManager::LoadSceneNow("TestScene");
    World::Get().Reset();
}
BENCHMARK(BM_LoadTestScene)->Unit(benchmark::kMicrosecond);

// A scenario file of N steps, one per line: reading it must stay linear in its length.
void BM_ParseLongScenario(benchmark::State& state) {
    std::string text = "{\"name\": \"long\",\n\"steps\": [";
    for (int i = 0; i < state.range(0); ++i)
        text += (i ? ",\n" : "\n") + std::string("{\"frames\": 1}");
    text += "\n]}";
    for (auto _ : state) benchmark::DoNotOptimize(ScenarioParser::ParseText(text, "long.json"));
    // Complexity() fits the run times against this N. From 2000 to 20000 steps, linear parsing
    // should take about ten times as long.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseLongScenario)->Arg(2000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
