/*
 * Plays the store's side of the review flow from a script. A request hands out a ticket and a
 * launch must bring that ticket back. Both calls settle their outcome and journal it at once,
 * while the caller's task completes after the script's latency.
 */
#include "services/review/ReviewManagerLocal.h"

#include "services/core/ServiceQueue.h"
#include "services/journal/Journal.h"

namespace quill {

namespace {
// Tickets are unique for the run, so one client's ticket never passes for another's.
int64_t nextTicket = 1;
}  // namespace

ReviewManagerLocal::ReviewManagerLocal(ReviewScript script) : script_(script) {}

ReviewManagerLocal::~ReviewManagerLocal() {
    ServiceQueue::Cancel(this);
}

ServiceTask<ReviewRequestAnswer> ReviewManagerLocal::RequestReviewFlow() {
    ReviewRequestAnswer answer;
    answer.error = script_.requestError;
    if (answer.error == ReviewErrorCode::NoError) {
        answer.info.ticket = nextTicket++;
        // Only the newest ticket is kept: after requests that gave 1 and 2, launching with 1
        // fails. A request that fails leaves the earlier ticket valid.
        issued_ = answer.info.ticket;
    }
    nlohmann::ordered_json entry = {{"service", "review"},
                                    {"call", "requestReviewFlow"},
                                    {"outcome", ReviewErrorName(answer.error)}};
    if (answer.info.ticket != 0) entry["ticket"] = answer.info.ticket;
    Journal::Append(std::move(entry));

    auto task = ServiceTask<ReviewRequestAnswer>::Pending("review flow request");
    ServiceQueue::Post(
        this, "review flow request", [task, answer] { task.Complete(answer); }, script_.latency);
    return task;
}

ServiceTask<ReviewLaunchAnswer> ReviewManagerLocal::LaunchReviewFlow(const PlayReviewInfo& info) {
    ReviewLaunchAnswer answer;
    // Zero needs its own test because issued_ is 0 once a ticket is used, and an empty ticket
    // would otherwise match it.
    if (info.ticket == 0 || info.ticket != issued_) {
        answer.error = ReviewErrorCode::ErrorLaunchingFlow;
    } else {
        answer.error = script_.launchError;
        // The ticket is used up even when the script makes the launch fail, so another try needs a
        // new request.
        issued_ = 0;
    }
    Journal::Append({{"service", "review"},
                     {"call", "launchReviewFlow"},
                     {"ticket", info.ticket},
                     {"outcome", ReviewErrorName(answer.error)}});

    auto task = ServiceTask<ReviewLaunchAnswer>::Pending("review flow launch");
    ServiceQueue::Post(
        this, "review flow launch", [task, answer] { task.Complete(answer); }, script_.latency);
    return task;
}

}  // namespace quill
