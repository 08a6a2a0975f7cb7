#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quill {

// Frame costs of a run, for --bench. Frames that loaded or unloaded a scene (read its file or
// built it) are kept apart as well, since a load may take long and would hide what playing costs.
// Each frame also has the main thread's own CPU time, so a frame that was slow because the
// machine gave the core to someone else tells apart from one that did too much itself; playing
// frames over 1 ms are kept with what they did (`Slow`).
class FrameStats {
public:
    struct Figures {
        std::size_t frames = 0;
        double median = 0, p99 = 0, worst = 0;  // milliseconds
        std::size_t overOneMs = 0;
    };
    // The clocks a frame is measured with, read before (`Start`) and after it (`End`). Each
    // CPU clock costs a system call (about 0.3 us here), so the process's CPU time and the
    // switch count are read at the end only and taken from one frame's end to the next (what
    // runs between frames is the main thread's, so the other threads' share stays right).
    struct Clocks {
        double wall = 0;        // ms, monotonic
        double ownCpu = 0;      // ms of CPU the calling (main) thread used
        double processCpu = 0;  // ms of CPU the whole process used (End only)
        long preempted = 0;     // times the calling thread was switched out against its will
        static Clocks Start();
        static Clocks End();
    };
    // A playing frame over 1 ms.
    struct Slow {
        std::size_t number = 0;  // frames of the run, counting from 1
        std::string scene;
        double wall = 0, cpu = 0;  // ms; cpu is the main thread's own
        double otherThreads = 0;   // ms of CPU the process's other threads used meanwhile
        long preempted = 0;
        std::string did;  // what it ran (FrameTally), or ""
    };

    void Add(double milliseconds, bool loadFrame);
    // A frame measured between two readings of the clocks; `scene` and `did` are asked for
    // only when the frame is kept as slow.
    template <class Scene, class Did>
    void Add(const Clocks& before, const Clocks& after, bool loadFrame, Scene&& scene, Did&& did) {
        const double wall = after.wall - before.wall;
        Add(wall, loadFrame);
        const Clocks since = std::exchange(lastEnd_, after);
        if (loadFrame) return;
        const double cpu = after.ownCpu - before.ownCpu;
        cpuPlaying_.push_back(cpu);
        if (wall > kSlowMs && slow_.size() < kSlowKept && since.wall > 0)
            slow_.push_back({all_.size(), scene(), wall, cpu,
                             (after.processCpu - since.processCpu) - (after.ownCpu - since.ownCpu),
                             after.preempted - since.preempted, did()});
    }
    bool empty() const { return all_.empty(); }
    Figures All() const;
    Figures WithoutLoads() const;
    // The playing frames by the main thread's CPU time instead of the wall clock (frames
    // measured with clocks only).
    Figures CpuWithoutLoads() const;
    const std::vector<Slow>& slow() const { return slow_; }
    // One line: both sets of figures (and the CPU ones when measured) and the peak memory.
    std::string Summary(double peakMegabytes) const;
    // One line for a slow frame.
    static std::string Describe(const Slow& frame);

    static Figures Of(std::vector<double> milliseconds);
    static constexpr double kSlowMs = 1.0;
    static constexpr std::size_t kSlowKept = 200;

private:
    std::vector<double> all_;
    std::vector<double> playing_;
    std::vector<double> cpuPlaying_;
    std::vector<Slow> slow_;
    Clocks lastEnd_;
};

}  // namespace quill
