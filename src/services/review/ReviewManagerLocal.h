#pragma once
#include <cstdint>

#include "services/review/IReviewManager.h"
#include "services/review/ReviewScript.h"

namespace quill {

// The review client the game runs with: nothing reaches a store; it answers as the script
// says (StoreReview::script()) and journals every request and launch with its outcome:
//   {"service":"review","call":"requestReviewFlow","outcome":"NoError","ticket":1}
//   {"service":"review","call":"launchReviewFlow","ticket":1,"outcome":"NoError"}
// A launch with a ticket this client never handed out, or one already used, answers
// ErrorLaunchingFlow. Answers still queued when the client goes away are dropped.
class ReviewManagerLocal : public IReviewManager {
public:
    explicit ReviewManagerLocal(ReviewScript script);
    ReviewManagerLocal(const ReviewManagerLocal&) = delete;
    ReviewManagerLocal& operator=(const ReviewManagerLocal&) = delete;
    ~ReviewManagerLocal() override;

    ServiceTask<ReviewRequestAnswer> RequestReviewFlow() override;
    ServiceTask<ReviewLaunchAnswer> LaunchReviewFlow(const PlayReviewInfo& info) override;

private:
    ReviewScript script_;
    int64_t issued_ = 0;  // the ticket handed out and not yet used, 0 when none
};

}  // namespace quill
