/*
 * Exercises the store review flow in its two steps: a client is asked for a review, which yields a
 * ticket, and that ticket is then passed back to launch the review. Both steps answer through
 * tasks that complete only as the world ticks, so the tests tick until an answer arrives. Outcomes
 * come from a script set before the client is created, and each step is matched against the
 * journal. The remaining tests cover who may use a ticket, how often, and what happens to answers
 * when the client is destroyed.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/World.h"
#include "services/Services.h"
#include "services/journal/Journal.h"
#include "services/review/StoreReview.h"

namespace quill::test {
namespace {

class ReviewTest : public ::testing::Test {
protected:
    // World and services are shared by the process, so both are reset before and after each test
    // to keep scripts, journal entries and pending answers from crossing over.
    void SetUp() override {
        World::Get().Reset();
        Services::Reset();
    }
    void TearDown() override {
        Services::Reset();
        World::Get().Reset();
    }
    template <class T>
    static void RunUntil(const ServiceTask<T>& task) {
        // The limit of ten ticks, about 0.17 s of world time, turns a task that never completes
        // into a failure instead of a hang.
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) World::Get().Tick(1.0 / 60);
        ASSERT_TRUE(task.IsCompleted());
    }
};

struct ScriptCase {
    ReviewErrorCode requestError, launchError;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptCase. Failures then show the two error names instead of raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << ReviewErrorName(c.requestError) << "/" << ReviewErrorName(c.launchError);
}

class ReviewScripted : public ReviewTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ReviewScripted, AnswersAndJournalsAsScripted) {
    const ScriptCase& c = GetParam();
    StoreReview::SetScript({c.requestError, c.launchError, 0});
    auto client = StoreReview::CreateClient();
    const auto request = client->RequestReviewFlow();
    EXPECT_FALSE(request.IsCompleted()) << "never inside the call";
    RunUntil(request);
    EXPECT_EQ(request.Result().error, c.requestError);
    EXPECT_EQ(Journal::Count({{"service", "review"},
                              {"call", "requestReviewFlow"},
                              {"outcome", ReviewErrorName(c.requestError)}}),
              1u);
    // A failed request hands out ticket 0, which marks the absence of a ticket, so there is
    // nothing to launch and the row's launchError goes unused.
    if (c.requestError != ReviewErrorCode::NoError) {
        EXPECT_EQ(request.Result().info.ticket, 0);
        return;
    }
    const int64_t ticket = request.Result().info.ticket;
    EXPECT_NE(ticket, 0);
    const auto launch = client->LaunchReviewFlow(request.Result().info);
    RunUntil(launch);
    EXPECT_EQ(launch.Result().error, c.launchError);
    // Matching on the ticket ties the launch entry to this particular request.
    EXPECT_EQ(Journal::Count({{"service", "review"},
                              {"call", "launchReviewFlow"},
                              {"ticket", ticket},
                              {"outcome", ReviewErrorName(c.launchError)}}),
              1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewScripted,
    ::testing::Values(ScriptCase{ReviewErrorCode::NoError, ReviewErrorCode::NoError},
                      ScriptCase{ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError},
                      ScriptCase{ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError},
                      ScriptCase{ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow}));

TEST_F(ReviewTest, ATicketLaunchesOnceAndOnlyWithTheClientThatHandedItOut) {
    auto first = StoreReview::CreateClient();
    auto second = StoreReview::CreateClient();
    const auto request = first->RequestReviewFlow();
    RunUntil(request);
    const PlayReviewInfo info = request.Result().info;
    // Row order matters. The first two attempts are refused and must not use up the ticket,
    // because the third still succeeds with it; the fourth repeats the third and fails only
    // because the ticket is spent.
    const struct {
        // Borrowed pointer: the clients are owned by the locals above and outlive the table.
        IReviewManager* client;
        PlayReviewInfo info;
        ReviewErrorCode expected;
    } rows[] = {
        {second.get(), info, ReviewErrorCode::ErrorLaunchingFlow},             // not its ticket
        {first.get(), PlayReviewInfo{}, ReviewErrorCode::ErrorLaunchingFlow},  // no ticket
        {first.get(), info, ReviewErrorCode::NoError},
        {first.get(), info, ReviewErrorCode::ErrorLaunchingFlow},  // used up
    };
    for (const auto& r : rows) {
        const auto launch = r.client->LaunchReviewFlow(r.info);
        RunUntil(launch);
        EXPECT_EQ(launch.Result().error, r.expected);
    }
}

TEST_F(ReviewTest, AClientThatGoesAwayDropsItsAnswers) {
    auto client = StoreReview::CreateClient();
    const auto request = client->RequestReviewFlow();
    // The client goes away while its answer is pending. The task handle stays readable and simply
    // never completes.
    client.reset();
    for (int i = 0; i < 5; ++i) World::Get().Tick(1.0 / 60);
    EXPECT_FALSE(request.IsCompleted());
}

}  // namespace
}  // namespace quill::test
