#pragma once
#include "services/review/PlayReviewInfo.h"
#include "services/review/ReviewErrorCode.h"

namespace quill {

// What a review request completes with: a ticket, or an error code and no ticket.
struct ReviewRequestAnswer {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    PlayReviewInfo info;
};

// What launching the flow completes with.
struct ReviewLaunchAnswer {
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

}  // namespace quill
