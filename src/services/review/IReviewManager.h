#pragma once
#include "services/core/ServiceTask.h"
#include "services/review/ReviewAnswers.h"

namespace quill {

// The store's in-app review client: ask for a review flow, then launch it with the ticket.
// Both complete on the main thread in a later frame, never inside the call. The store alone
// decides whether the review sheet is really shown; launching reports only that the flow ended.
class IReviewManager {
public:
    virtual ~IReviewManager() = default;
    virtual ServiceTask<ReviewRequestAnswer> RequestReviewFlow() = 0;
    virtual ServiceTask<ReviewLaunchAnswer> LaunchReviewFlow(const PlayReviewInfo& info) = 0;
};

}  // namespace quill
