/*
 * Takes the frame's counters as a snapshot, resetting them, and words a snapshot for the report.
 */
#include "engine/core/FrameTally.h"

#include <cstdio>

namespace quill {

namespace {
// In the order of Kind, which is the index; a new kind needs its name at the same place.
constexpr const char* kNames[FrameTally::kKinds] = {"http answers",  "http sends",     "json texts",
                                                    "disk jobs",     "prefs writes",   "log lines",
                                                    "content files", "tracking events"};
}  // namespace

bool FrameTally::Counts::any() const {
    for (uint32_t c : count)
        if (c) return true;
    return false;
}

std::string FrameTally::Counts::Describe() const {
    std::string out;
    for (int k = 0; k < kKinds; ++k) {
        if (!count[k]) continue;
        if (!out.empty()) out += ", ";
        char buf[64];
        // Two answers taking 310000 ns give "http answers 2 (0.310 ms)"; untimed kinds show the
        // count alone.
        if (nanoseconds[k])
            std::snprintf(buf, sizeof buf, "%s %u (%.3f ms)", kNames[k], count[k],
                          double(nanoseconds[k]) / 1e6);
        else
            std::snprintf(buf, sizeof buf, "%s %u", kNames[k], count[k]);
        out += buf;
    }
    return out.empty() ? "nothing counted" : out;
}

FrameTally::Counts FrameTally::Take() {
    Counts c;
    for (int k = 0; k < kKinds; ++k) {
        // Each exchange reads and clears in one step, so an add from another thread lands in this
        // snapshot or the next.
        c.count[k] = counts_[k].exchange(0, std::memory_order_relaxed);
        c.nanoseconds[k] = nanos_[k].exchange(0, std::memory_order_relaxed);
    }
    return c;
}

}  // namespace quill
