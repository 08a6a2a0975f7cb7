/*
 * Runs the review as two chained coroutines: enabling starts the request, and a successful request
 * stores its ticket and starts the launch. The client and ticket fields carry the state between
 * them, so a launch depends on a request that has finished. Every exit clears
 * IsTryingToAskForReview, except the request's hand-over, where the launch takes on that duty.
 */
#include "game/social/InAppReview.h"

#include "engine/core/Debug.h"
#include "services/review/StoreReview.h"

namespace quill {

void InAppReview::OnEnable() {
    StartCoroutine(requestFlowOperationRoutine());
}

Routine InAppReview::requestFlowOperationRoutine() {
    Debug::Log("requestFlowOperationRoutine");
    _myReviewManager = StoreReview::CreateClient();
    // The routine keeps its own client: a later enabling replaces the field, not this request.
    const std::shared_ptr<IReviewManager> client = _myReviewManager;
    const ServiceTask<ReviewRequestAnswer> request = client->RequestReviewFlow();
    // Polled once per frame (no capturing predicate: GCC 12 destroys those twice in co_await).
    while (!request.IsCompleted()) co_yield nullptr;
    const ReviewRequestAnswer& answer = request.Result();
    if (answer.error != ReviewErrorCode::NoError) {
        Debug::LogError(std::string("review info error: ") + ReviewErrorName(answer.error));
        IsTryingToAskForReview = false;
        co_return;
    }
    // Must be stored before the launch starts, since the launch gives up when the field is empty.
    _myPlayReviewInfo = answer.info;
    StartCoroutine(launchFlowOperationRoutine());
}

Routine InAppReview::launchFlowOperationRoutine() {
    Debug::Log("launchFlowOperationRoutine");
    const std::shared_ptr<IReviewManager> client = _myReviewManager;
    // The launch is also registered by name, so it can be started without a request before it; it
    // then ends here with an error log.
    if (!client || !_myPlayReviewInfo) {
        Debug::LogError("review launch error: no review ticket to launch with");
        IsTryingToAskForReview = false;
        co_return;
    }
    const ServiceTask<ReviewLaunchAnswer> launch = client->LaunchReviewFlow(*_myPlayReviewInfo);
    while (!launch.IsCompleted()) co_yield nullptr;
    // A ticket serves one launch. It is dropped whether the launch succeeded or not, so another
    // launch needs a new request.
    _myPlayReviewInfo.reset();
    const ReviewErrorCode error = launch.Result().error;
    if (error != ReviewErrorCode::NoError) {
        Debug::LogError(std::string("review launch error: ") + ReviewErrorName(error));
    } else {
        // After a successful launch the flag keeps its value for one more frame; a failed one
        // clears it at once.
        co_yield nullptr;
    }
    IsTryingToAskForReview = false;
}

namespace {
Registration<InAppReview, Behaviour> inAppReviewType("InAppReview", [](auto& t) {
    t.Field("IsTryingToAskForReview", &InAppReview::IsTryingToAskForReview);
    t.template ReadOnly<bool>("hasReviewInfo",
                              [](const InAppReview& r) { return r._myPlayReviewInfo.has_value(); });
    t.Method("requestFlowOperationRoutine", &InAppReview::requestFlowOperationRoutine);
    t.Method("launchFlowOperationRoutine", &InAppReview::launchFlowOperationRoutine);
});
}  // namespace

}  // namespace quill
