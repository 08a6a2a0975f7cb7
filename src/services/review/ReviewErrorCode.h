#pragma once

namespace quill {

// The store's answer codes for the review flow, named as its client library names them.
enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

// "NoError", "PlayStoreNotFound", ...
const char* ReviewErrorName(ReviewErrorCode code);

}  // namespace quill
