#pragma once
#include <functional>
#include <memory>

#include "services/review/IReviewManager.h"
#include "services/review/ReviewScript.h"

namespace quill {

// Makes review clients: one per request, as the store's library is used. By default a
// ReviewManagerLocal answering as `script()` says; tests and tools set the script or install
// a factory of their own. Main thread only.
class StoreReview {
public:
    static std::unique_ptr<IReviewManager> CreateClient();

    static const ReviewScript& script();
    static void SetScript(ReviewScript script);

    using Factory = std::function<std::unique_ptr<IReviewManager>()>;
    static void SetFactory(Factory factory);  // nullptr: local clients again

    // Local clients with a working store again.
    static void Reset();
};

}  // namespace quill
