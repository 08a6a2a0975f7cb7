// Cost of PlayerPrefs calls: one durable write under each synchronous level, and a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using quill::PlayerPrefs;
using quill::PrefsSync;

// A store in a fresh folder with a few hundred keys, about what a save holds.
class BenchStore {
public:
    // PlayerPrefs is reached through static calls, so only one BenchStore should live at a time.
    // When the folder can't be made, dir_ stays empty, Open is not tried and no keys are written.
    explicit BenchStore(PrefsSync sync) {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, which is why it gets the string's own
        // writable buffer.
        if (mkdtemp(pattern.data())) dir_ = pattern;
        ok_ = !dir_.empty() && PlayerPrefs::Open(dir_, sync);
        for (int i = 0; ok_ && i < 256; ++i) {
            keys_.push_back("key_" + std::to_string(i));
            // Key number i holds the value i, so key_7 holds 7; BM_SetIntUnchanged depends on
            // this.
            PlayerPrefs::SetInt(keys_.back(), i);
        }
    }
    ~BenchStore() {
        // The store is closed before its folder is deleted. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    // Wraps around the 256 keys, so 256 gives key_0 again. With no keys the modulo would divide by
    // zero, so callers check ok() first.
    const std::string& key(size_t i) const { return keys_[i % keys_.size()]; }

private:
    fs::path dir_;
    bool ok_ = false;
    std::vector<std::string> keys_;
};

void BM_SetInt(benchmark::State& state, PrefsSync sync) {
    BenchStore store(sync);
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    // Starts above the seeded 0 to 255 and keeps rising, so each write changes its key: key_0 goes
    // from 0 to 1000, then to 1256 on the next round.
    int value = 1000;
    size_t i = 0;
    for (auto _ : state) PlayerPrefs::SetInt(store.key(i++), value++);
}
// Real time is used because waiting for the disk takes wall time but hardly any CPU time.
BENCHMARK_CAPTURE(BM_SetInt, normal, PrefsSync::Normal)->UseRealTime();
BENCHMARK_CAPTURE(BM_SetInt, full, PrefsSync::Full)->UseRealTime();

// The spread of single writes: the mean hides the rare WAL checkpoint, which is what a frame
// would feel.
void BM_SetIntSpread(benchmark::State& state, PrefsSync sync) {
    BenchStore store(sync);
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    std::vector<double> micros;
    int value = 1000;
    size_t i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        PlayerPrefs::SetInt(store.key(i++), value++);
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        micros.push_back(took.count());
    }
    std::sort(micros.begin(), micros.end());
    // Picks a sample by rank, rounding down, from the sorted times. With 20000 samples, 0.999
    // gives index 19979, which leaves 20 slower writes above it; the fixed iteration count keeps
    // that tail populated.
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}
BENCHMARK_CAPTURE(BM_SetIntSpread, normal, PrefsSync::Normal)->Iterations(20000)->UseRealTime();
BENCHMARK_CAPTURE(BM_SetIntSpread, full, PrefsSync::Full)->Iterations(20000)->UseRealTime();

void BM_SetString(benchmark::State& state, PrefsSync sync) {
    BenchStore store(sync);
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    size_t i = 0;
    for (auto _ : state) {
        // The text follows the unwrapped counter, so a key that comes round again still gets a new
        // value. Building the string is part of the measured time.
        PlayerPrefs::SetString(store.key(i), "text " + std::to_string(i));
        ++i;
    }
}
BENCHMARK_CAPTURE(BM_SetString, normal, PrefsSync::Normal)->UseRealTime();
BENCHMARK_CAPTURE(BM_SetString, full, PrefsSync::Full)->UseRealTime();

// Games rewrite unchanged values every frame; those never reach the file.
void BM_SetIntUnchanged(benchmark::State& state) {
    BenchStore store(PlayerPrefs::kDefaultSync);
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    for (auto _ : state) PlayerPrefs::SetInt(store.key(7), 7);
}
BENCHMARK(BM_SetIntUnchanged);

void BM_GetInt(benchmark::State& state) {
    BenchStore store(PlayerPrefs::kDefaultSync);
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    size_t i = 0;
    // Without DoNotOptimize the compiler could drop a read whose result is unused.
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(store.key(i++)));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
