/*
 * Collects frame times in milliseconds and boils them down to median, 99th percentile, worst and a
 * count over 1 ms. A frame is bracketed by two clock readings, and its duration goes into one list
 * for the whole run and, unless it loaded a scene, into a second one. The figures are computed
 * afresh from those lists on request, then formatted as text for the caller to print.
 */
#include "engine/runner/FrameStats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace quill {

namespace {
double Ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
}  // namespace

FrameStats::Clocks FrameStats::Clocks::Start() {
    Clocks c;
    // The wall clock is read last here and first in End, so the wall time leaves out the cost of
    // the CPU clock calls.
    c.ownCpu = Ms(CLOCK_THREAD_CPUTIME_ID);
    c.wall = Ms(CLOCK_MONOTONIC);
    return c;
}

FrameStats::Clocks FrameStats::Clocks::End() {
    Clocks c;
    c.wall = Ms(CLOCK_MONOTONIC);
    c.ownCpu = Ms(CLOCK_THREAD_CPUTIME_ID);
    c.processCpu = Ms(CLOCK_PROCESS_CPUTIME_ID);
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    c.preempted = use.ru_nivcsw;
    return c;
}

void FrameStats::Add(double milliseconds, bool loadFrame) {
    all_.push_back(milliseconds);
    if (!loadFrame) playing_.push_back(milliseconds);
}

// Takes its own copy, so sorting leaves the recorded frame order alone. With no samples every
// figure stays 0.
FrameStats::Figures FrameStats::Of(std::vector<double> ms) {
    Figures f;
    f.frames = ms.size();
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    // The sample at or below which the given share of frames lies (nearest rank).
    auto at = [&](double q) {
        // Adding just under 1 before truncating rounds up: 5 frames at 0.5 give 3.499999, so rank
        // 3, index 2. An even count yields the lower middle sample, not an average.
        const std::size_t rank = std::size_t(q * double(ms.size()) + 0.999999);
        return ms[std::min(ms.size(), std::max<std::size_t>(rank, 1)) - 1];
    };
    f.median = at(0.5);
    f.p99 = at(0.99);
    f.worst = ms.back();
    // A frame of exactly 1.0 ms is not counted, matching the strict comparison with kSlowMs.
    f.overOneMs = std::size_t(ms.end() - std::upper_bound(ms.begin(), ms.end(), 1.0));
    return f;
}

FrameStats::Figures FrameStats::All() const {
    return Of(all_);
}

FrameStats::Figures FrameStats::WithoutLoads() const {
    return Of(playing_);
}

FrameStats::Figures FrameStats::CpuWithoutLoads() const {
    return Of(cpuPlaying_);
}

std::string FrameStats::Summary(double peakMegabytes) const {
    const Figures a = All();
    const Figures p = WithoutLoads();
    char buf[600];
    int n = std::snprintf(
        buf, sizeof buf,
        "bench: frame time median %.3f ms, p99 %.3f ms, worst %.3f ms, %zu over 1 ms, "
        "over %zu frames; without the %zu load frames median %.3f ms, p99 %.3f ms, "
        "worst %.3f ms, %zu over 1 ms",
        a.median, a.p99, a.worst, a.overOneMs, a.frames, a.frames - p.frames, p.median, p.p99,
        p.worst, p.overOneMs);
    // snprintf returns the length it wanted to write, so n must be checked before it serves as an
    // offset into buf.
    if (!cpuPlaying_.empty() && n > 0 && std::size_t(n) < sizeof buf) {
        const Figures c = CpuWithoutLoads();
        n += std::snprintf(buf + n, sizeof buf - std::size_t(n),
                           " (by the main thread's CPU time: median %.3f ms, worst %.3f ms, "
                           "%zu over 1 ms)",
                           c.median, c.worst, c.overOneMs);
    }
    if (n > 0 && std::size_t(n) < sizeof buf)
        std::snprintf(buf + n, sizeof buf - std::size_t(n), "; peak memory %.1f MB", peakMegabytes);
    return buf;
}

std::string FrameStats::Describe(const Slow& f) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "bench: slow frame %zu in %s: %.3f ms, main thread CPU %.3f ms, other threads "
                  "%.3f ms, switched out %ld times",
                  f.number, f.scene.c_str(), f.wall, f.cpu, f.otherThreads, f.preempted);
    return f.did.empty() ? std::string(buf) : std::string(buf) + "; " + f.did;
}

}  // namespace quill
