#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quill {

// Frame costs of a run, for --bench. Frames that loaded or unloaded a scene (read its file or
// built it) are kept apart as well, since a load may take long and would hide what playing costs.
class FrameStats {
public:
    struct Figures {
        std::size_t frames = 0;
        double median = 0, p99 = 0, worst = 0;  // milliseconds
        std::size_t overOneMs = 0;
    };

    void Add(double milliseconds, bool loadFrame);
    bool empty() const { return all_.empty(); }
    Figures All() const;
    Figures WithoutLoads() const;
    // One line: both sets of figures and the peak memory.
    std::string Summary(double peakMegabytes) const;

    static Figures Of(std::vector<double> milliseconds);

private:
    std::vector<double> all_;
    std::vector<double> playing_;
};

}  // namespace quill
