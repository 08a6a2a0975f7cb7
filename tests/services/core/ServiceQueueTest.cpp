/*
 * Checks the queue that delivers service answers in later frames. Post stores a callback under an
 * owner and a label, the fixture's Frame and Frames run what is due, and Cancel or Clear remove
 * what is still waiting. Callbacks note Time::frameCount or bump a counter, which shows in which
 * frame they ran and how often.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../ServicesFixture.h"
#include "engine/core/Time.h"
#include "services/core/ServiceQueue.h"

namespace quill::test {
namespace {

class ServiceQueueTest : public ServicesFixture {};

struct DelayCase {
    const char* name;
    double delaySeconds;
    float timeScale;
    // The delay times 60: 0.25 s gives 15 and 1.0 s gives 60. A zero delay still gives 1, because
    // a call has to wait for the next frame.
    int framesUntilRun;  // 60 frames a second
};
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class ServiceQueueDelay : public ServicesFixture,
                          public ::testing::WithParamInterface<DelayCase> {};

// Services answer on their own clock: the game's time scale never slows them.
const DelayCase kDelays[] = {
    {"NoDelayNextFrame", 0, 1, 1},
    {"QuarterSecond", 0.25, 1, 15},
    {"QuarterSecondFrozenGame", 0.25, 0.0001f, 15},
    {"OneSecond", 1.0, 0.01f, 60},
};

TEST_P(ServiceQueueDelay, RunsInTheFrameItsDelayIsReachedNeverInsideThePost) {
    const DelayCase& c = GetParam();
    // On the scaled clock a quarter second at 0.0001 would take 150000 frames, so a run in frame
    // 15 shows that the scale is ignored.
    Time::timeScale = c.timeScale;
    int runs = 0;
    int64_t ranInFrame = -1;
    ServiceQueue::Post(
        this, "probe",
        [&] {
            ++runs;
            ranInFrame = Time::frameCount;
        },
        c.delaySeconds);
    EXPECT_EQ(runs, 0);
    // The three spare frames would reveal a call that runs a second time.
    Frames(c.framesUntilRun + 3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranInFrame, c.framesUntilRun);
    EXPECT_EQ(ServiceQueue::pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Delays, ServiceQueueDelay, ::testing::ValuesIn(kDelays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceQueueTest, ACallPostedFromACallWaitsForTheNextFrame) {
    std::vector<std::string> order;
    ServiceQueue::Post(this, "first", [&] {
        order.push_back("first@" + std::to_string(Time::frameCount));
        ServiceQueue::Post(this, "second",
                           [&] { order.push_back("second@" + std::to_string(Time::frameCount)); });
    });
    Frames(3);
    // "second" has no delay and is posted during frame 1, yet waits for frame 2. A call that posts
    // itself again therefore cannot keep one pass going forever.
    EXPECT_EQ(order, (std::vector<std::string>{"first@1", "second@2"}));
}

TEST_F(ServiceQueueTest, AThrowingCallIsLoggedAndTheOthersStillRun) {
    int after = 0;
    ServiceQueue::Post(this, "exploding answer", [] { throw std::runtime_error("boom"); });
    ServiceQueue::Post(this, "quiet answer", [&] { ++after; });
    Frame();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Logged("exploding answer")) << "the failing call is named in the log";
    EXPECT_TRUE(Logged("boom"));
}

TEST_F(ServiceQueueTest, CancelDropsTheOwnersCallsOnlyAlsoWhenDueInTheSamePass) {
    int a = 0, b = 0;
    int ownerA = 0, ownerB = 0;
    // Posted first so that it runs first. Both calls are due in the same frame, so Cancel has to
    // reach an entry the current pass has not come to yet.
    ServiceQueue::Post(&ownerB, "b cancels a", [&] {
        ++b;
        ServiceQueue::Cancel(&ownerA);
    });
    ServiceQueue::Post(&ownerA, "a", [&] { ++a; });
    ServiceQueue::Post(
        &ownerA, "a later", [&] { ++a; }, 1.0);
    // 90 frames are 1.5 s, past the 1.0 s of "a later", so a zero count means it was cancelled and
    // not merely still waiting.
    Frames(90);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(ServiceQueue::pending(), 0u);
}

TEST_F(ServiceQueueTest, ClearAndWorldResetLeaveNothingStranded) {
    int runs = 0;
    ServiceQueue::Post(this, "dropped", [&] { ++runs; });
    ServiceQueue::Clear();
    Frame();
    EXPECT_EQ(runs, 0);
    // A world reset rewinds the frame counter; a call posted before still comes.
    Frames(5);
    ServiceQueue::Post(this, "kept", [&] { ++runs; });
    // The call was posted after five frames. If its due time were a plain frame number, the
    // rewound counter would still be short of it after the single Frame below.
    World::Get().Reset();
    Frame();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quill::test
