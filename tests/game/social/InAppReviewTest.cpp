// The store's in-app review: request then launch on every enabling, errors logged.
#include <ostream>

#include "SocialTestKit.h"
#include "game/social/InAppReview.h"
#include "services/review/StoreReview.h"

namespace quill::test {
namespace {

// The scripted result of each of the two steps. The launch result matters only when the request
// gives NoError, as there is no launch otherwise.
struct ReviewCase {
    const char* name;
    ReviewErrorCode requestError, launchError;
};
void PrintTo(const ReviewCase& c, std::ostream* os) {
    *os << c.name;
}

class InAppReviewFlow : public SocialTest, public ::testing::WithParamInterface<ReviewCase> {};

// Turns the component on once and checks how far the flow gets: a failed request must stop it
// before the launch, and each failure must log its own error line.
TEST_P(InAppReviewFlow, RequestsThenLaunchesAndLogsErrors) {
    const ReviewCase& c = GetParam();
    StoreReview::SetScript({c.requestError, c.launchError, 0.1});
    // As the dialog carries it: disabled until a mission asks for a review.
    GameObject* dialog = GameObject::Create("MissionComplete");
    // The object is inactive while the component is added, so the component can be disabled before
    // it ever counts as enabled. Added to an active object, it could start a request straight
    // away.
    dialog->SetActive(false);
    auto* review = dialog->AddComponent<InAppReview>();
    review->SetEnabled(false);
    dialog->SetActive(true);
    Frames(2);
    EXPECT_EQ(Journal::Count({{"service", "review"}}), 0u) << "nothing while disabled";

    review->IsTryingToAskForReview = true;
    review->SetEnabled(true);
    // Checked before any frame runs: enabling alone must start the request routine and create the
    // manager.
    EXPECT_EQ(LogCount("requestFlowOperationRoutine"), 1u);
    EXPECT_NE(review->_myReviewManager, nullptr);
    Frames(30);

    const bool requested = c.requestError == ReviewErrorCode::NoError;
    EXPECT_EQ(Journal::Count({{"service", "review"}, {"call", "requestReviewFlow"}}), 1u);
    EXPECT_EQ(Journal::Count({{"service", "review"}, {"call", "launchReviewFlow"}}),
              requested ? 1u : 0u);
    EXPECT_EQ(LogCount("launchFlowOperationRoutine"), requested ? 1u : 0u);
    // When the request succeeds this looks for an error line ending in the name of NoError and
    // expects none.
    EXPECT_EQ(LogCount(std::string("review info error: ") + ReviewErrorName(c.requestError)),
              requested ? 0u : 1u);
    const bool launched = requested && c.launchError == ReviewErrorCode::NoError;
    // Expects a line in the "launch_fails" case alone. After a failed request the launch never
    // ran, so it has no error to log.
    EXPECT_EQ(LogCount(std::string("review launch error: ") + ReviewErrorName(c.launchError)),
              requested && !launched ? 1u : 0u);
    // The flag and the review info must be cleared however the flow ended, in all four cases.
    EXPECT_FALSE(review->IsTryingToAskForReview);
    EXPECT_FALSE(review->_myPlayReviewInfo.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InAppReviewFlow,
    ::testing::Values(
        ReviewCase{"store_shows_the_flow", ReviewErrorCode::NoError, ReviewErrorCode::NoError},
        ReviewCase{"no_store", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError},
        ReviewCase{"request_fails", ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError},
        ReviewCase{"launch_fails", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the component itself stays enabled, and activating its object is what starts the first
// request.
TEST_F(SocialTest, EveryEnablingStartsAFreshRequestWithAFreshClient) {
    GameObject* dialog = GameObject::Create("MissionComplete");
    dialog->SetActive(false);
    auto* review = dialog->AddComponent<InAppReview>();
    Frames(1);
    EXPECT_EQ(Journal::Count({{"service", "review"}}), 0u) << "nothing on an inactive object";
    dialog->SetActive(true);
    Frames(10);
    // Holding a shared pointer keeps the first manager alive. Were it freed, a new one could land
    // at the same address and the comparison below would prove nothing.
    std::shared_ptr<IReviewManager> first = review->_myReviewManager;
    review->SetEnabled(false);
    review->SetEnabled(true);
    Frames(10);
    EXPECT_NE(review->_myReviewManager, first);
    // One request for the activation and one for the disable and enable pair.
    EXPECT_EQ(Journal::Count({{"service", "review"}, {"call", "requestReviewFlow"}}), 2u);
    EXPECT_EQ(Journal::Count(
                  {{"service", "review"}, {"call", "launchReviewFlow"}, {"outcome", "NoError"}}),
              2u);
}

}  // namespace
}  // namespace quill::test
