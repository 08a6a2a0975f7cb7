#pragma once
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "services/review/IReviewManager.h"

namespace quill {

// The store's in-app review: every time the component becomes enabled on an active object it
// asks the store for a review flow with a fresh client, then launches it with the ticket.
// Errors are logged and end the flow; the store decides whether a sheet is shown.
class InAppReview : public Behaviour {
public:
    std::shared_ptr<IReviewManager> _myReviewManager;  // the client of the latest request
    bool IsTryingToAskForReview = false;
    std::optional<PlayReviewInfo> _myPlayReviewInfo;

    void OnEnable() override;
    Routine requestFlowOperationRoutine();
    Routine launchFlowOperationRoutine();
};

}  // namespace quill
