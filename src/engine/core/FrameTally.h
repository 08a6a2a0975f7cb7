#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace quill {

// What a frame did besides playing, counted for --bench's report of slow frames: how many HTTP
// answers were handed to the game, JSON texts read, disk jobs queued, prefs writes and log lines,
// with the main-thread time the timed ones took. Off unless a bench run switches it on; then
// each count is one relaxed atomic add, so counting never changes what a frame costs by much.
class FrameTally {
public:
    enum Kind : int {
        HttpCompletions,  // callbacks run (timed)
        HttpSends,
        JsonTexts,    // stores and answers read or written whole
        DiskJobs,     // replacements and jobs queued for the writer thread
        PrefsWrites,  // store writes (timed)
        LogLines,
        ContentFiles,    // templates read from content/ on their first use
        TrackingEvents,  // the kit's tracking posts made (timed)
        kKinds
    };
    struct Counts {
        std::array<uint32_t, kKinds> count{};
        std::array<uint64_t, kKinds> nanoseconds{};
        bool any() const;
        // "http 2 (0.31 ms), json 1, disk jobs 1": the kinds that happened, in order.
        std::string Describe() const;
    };

    static void SetOn(bool on) { on_.store(on, std::memory_order_relaxed); }
    static bool on() { return on_.load(std::memory_order_relaxed); }
    static void Count(Kind kind, uint32_t n = 1) {
        if (on()) counts_[kind].fetch_add(n, std::memory_order_relaxed);
    }
    static void AddTime(Kind kind, std::chrono::nanoseconds t) {
        if (on()) nanos_[kind].fetch_add(uint64_t(t.count()), std::memory_order_relaxed);
    }
    // Everything counted since the last call, and the counts start again from zero.
    static Counts Take();

    // Counts one of `kind` and, when on, the time until it goes out of scope.
    class Timed {
    public:
        explicit Timed(Kind kind) : kind_(kind), on_(FrameTally::on()) {
            if (on_) start_ = std::chrono::steady_clock::now();
        }
        ~Timed() {
            if (!on_) return;
            Count(kind_);
            AddTime(kind_, std::chrono::steady_clock::now() - start_);
        }
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        Kind kind_;
        bool on_;
        std::chrono::steady_clock::time_point start_{};
    };

private:
    static inline std::atomic<bool> on_{false};
    static inline std::array<std::atomic<uint32_t>, kKinds> counts_{};
    static inline std::array<std::atomic<uint64_t>, kKinds> nanos_{};
};

}  // namespace quill
