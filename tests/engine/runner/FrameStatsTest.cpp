// The --bench figures: ranks, the count over a millisecond and load frames kept apart.
#include <gtest/gtest.h>

#include <string>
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

// Frames measured with clocks: the CPU figures, and the playing frames over 1 ms kept with their
// scene and what they ran, the other threads' share taken since the previous frame ended.
TEST(FrameStats, SlowPlayingFramesAreKeptWithTheirClocks) {
    FrameStats stats;
    using C = FrameStats::Clocks;
    int asked = 0;
    auto add = [&](C before, C after, bool load, const char* scene) {
        stats.Add(
            before, after, load,
            [&] {
                ++asked;
                return std::string(scene);
            },
            [] { return std::string("http answers 1"); });
    };
    // wall, own CPU, process CPU, switches
    add({0.0, 0.0}, {5.0, 4.0, 4.5, 1}, true, "Loading");        // a slow load: not kept
    add({5.1, 4.1}, {5.2, 4.2, 4.6, 1}, false, "GamePlay");      // fast
    add({5.3, 4.3}, {6.9, 4.9, 6.0, 4}, false, "GamePlay");      // slow, mostly waiting
    add({7.0, 5.0}, {8.0, 6.0, 7.1, 4}, false, "GamePlay");      // exactly 1 ms: not over
    add({8.1, 6.1}, {9.3, 7.3, 8.4, 4}, false, "garage_scene");  // slow, all its own work
    ASSERT_EQ(stats.slow().size(), 2u);
    EXPECT_EQ(asked, 2);  // the scene is asked for only when a frame is kept
    const FrameStats::Slow& a = stats.slow()[0];
    EXPECT_EQ(a.number, 3u);
    EXPECT_EQ(a.scene, "GamePlay");
    EXPECT_NEAR(a.wall, 1.6, 1e-9);
    EXPECT_NEAR(a.cpu, 0.6, 1e-9);
    // Process 4.6 -> 6.0 while the main thread went 4.2 -> 4.9: 0.7 ms elsewhere.
    EXPECT_NEAR(a.otherThreads, 0.7, 1e-9);
    EXPECT_EQ(a.preempted, 3);
    EXPECT_EQ(stats.slow()[1].number, 5u);
    EXPECT_NEAR(stats.slow()[1].otherThreads, 0.0, 1e-9);
    const std::string line = FrameStats::Describe(a);
    EXPECT_NE(line.find("slow frame 3 in GamePlay: 1.600 ms, main thread CPU 0.600 ms, other "
                        "threads 0.700 ms, switched out 3 times; http answers 1"),
              std::string::npos)
        << line;
    const FrameStats::Figures cpu = stats.CpuWithoutLoads();
    EXPECT_EQ(cpu.frames, 4u);
    EXPECT_EQ(cpu.overOneMs, 1u);
    EXPECT_NEAR(cpu.worst, 1.2, 1e-9);
    const std::string summary = stats.Summary(10.0);
    EXPECT_NE(summary.find("2 over 1 ms (by the main thread's CPU time: median"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("worst 1.200 ms, 1 over 1 ms); peak memory 10.0 MB"), std::string::npos)
        << summary;
}

}  // namespace
}  // namespace quill::test
