// The --bench figures: ranks, the count over a millisecond and load frames kept apart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runner/FrameStats.h"

namespace quill::test {
namespace {

struct FiguresCase {
    const char* what;
    std::vector<double> ms;
    double median, p99, worst;
    std::size_t overOneMs;
};

TEST(FrameStats, FiguresOfASample) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i * 0.1);  // 0.1 .. 10.0 ms, unsorted
    const FiguresCase cases[] = {
        {"one frame", {0.4}, 0.4, 0.4, 0.4, 0},
        {"two frames", {2.0, 0.5}, 0.5, 2.0, 2.0, 1},
        {"exactly one millisecond is not over", {1.0, 1.0, 0.2}, 1.0, 1.0, 1.0, 0},
        {"a hundred frames", hundred, 5.0, 9.9, 10.0, 90},
    };
    for (const FiguresCase& c : cases) {
        const FrameStats::Figures f = FrameStats::Of(c.ms);
        EXPECT_EQ(f.frames, c.ms.size()) << c.what;
        EXPECT_DOUBLE_EQ(f.median, c.median) << c.what;
        EXPECT_DOUBLE_EQ(f.p99, c.p99) << c.what;
        EXPECT_DOUBLE_EQ(f.worst, c.worst) << c.what;
        EXPECT_EQ(f.overOneMs, c.overOneMs) << c.what;
    }
    EXPECT_EQ(FrameStats::Of({}).frames, 0u);
}

TEST(FrameStats, LoadFramesCountInTheWholeRunOnly) {
    FrameStats stats;
    for (int i = 0; i < 10; ++i) stats.Add(0.2, false);
    stats.Add(25.0, true);
    stats.Add(3.0, true);
    EXPECT_EQ(stats.All().frames, 12u);
    EXPECT_EQ(stats.All().overOneMs, 2u);
    EXPECT_DOUBLE_EQ(stats.All().worst, 25.0);
    EXPECT_EQ(stats.WithoutLoads().frames, 10u);
    EXPECT_EQ(stats.WithoutLoads().overOneMs, 0u);
    EXPECT_DOUBLE_EQ(stats.WithoutLoads().worst, 0.2);
    const std::string line = stats.Summary(41.5);
    EXPECT_NE(line.find("worst 25.000 ms, 2 over 1 ms, over 12 frames"), std::string::npos) << line;
    EXPECT_NE(line.find("without the 2 load frames median 0.200 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("peak memory 41.5 MB"), std::string::npos) << line;
}

}  // namespace
}  // namespace quill::test
