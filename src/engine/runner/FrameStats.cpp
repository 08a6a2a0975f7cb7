#include "engine/runner/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace quill {

void FrameStats::Add(double milliseconds, bool loadFrame) {
    all_.push_back(milliseconds);
    if (!loadFrame) playing_.push_back(milliseconds);
}

FrameStats::Figures FrameStats::Of(std::vector<double> ms) {
    Figures f;
    f.frames = ms.size();
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    // The sample at or below which the given share of frames lies (nearest rank).
    auto at = [&](double q) {
        const std::size_t rank = std::size_t(q * double(ms.size()) + 0.999999);
        return ms[std::min(ms.size(), std::max<std::size_t>(rank, 1)) - 1];
    };
    f.median = at(0.5);
    f.p99 = at(0.99);
    f.worst = ms.back();
    f.overOneMs = std::size_t(ms.end() - std::upper_bound(ms.begin(), ms.end(), 1.0));
    return f;
}

FrameStats::Figures FrameStats::All() const {
    return Of(all_);
}

FrameStats::Figures FrameStats::WithoutLoads() const {
    return Of(playing_);
}

std::string FrameStats::Summary(double peakMegabytes) const {
    const Figures a = All();
    const Figures p = WithoutLoads();
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "bench: frame time median %.3f ms, p99 %.3f ms, worst %.3f ms, %zu over 1 ms, "
                  "over %zu frames; without the %zu load frames median %.3f ms, p99 %.3f ms, "
                  "worst %.3f ms, %zu over 1 ms; peak memory %.1f MB",
                  a.median, a.p99, a.worst, a.overOneMs, a.frames, a.frames - p.frames, p.median,
                  p.p99, p.worst, p.overOneMs, peakMegabytes);
    return buf;
}

}  // namespace quill
