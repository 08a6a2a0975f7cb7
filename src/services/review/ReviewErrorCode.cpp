/*
 * Maps review codes to fixed names, as used in the journal's outcome field.
 */
#include "services/review/ReviewErrorCode.h"

namespace quill {

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    // Reached only by a value outside the cases above, so callers never get a null pointer.
    return "Unknown";
}

}  // namespace quill
