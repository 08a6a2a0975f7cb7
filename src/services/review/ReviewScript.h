#pragma once
#include "services/review/ReviewErrorCode.h"

namespace quill {

// How the local review client answers: the error code of every request and of every launch
// (NoError for a working store), and after how many unscaled seconds.
struct ReviewScript {
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    double latency = 0;
};

}  // namespace quill
