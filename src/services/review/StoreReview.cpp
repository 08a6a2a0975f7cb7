/*
 * Picks the review client for each request from one process-wide script and factory: an installed
 * factory wins, otherwise a new local client gets the script as it stands at that moment.
 */
#include "services/review/StoreReview.h"

#include <utility>

#include "services/review/ReviewManagerLocal.h"

namespace quill {

namespace {

struct State {
    ReviewScript script;
    StoreReview::Factory factory;
};

State& state() {
    // Never deleted, so calls made during static destruction still find it.
    static State* s = new State;
    return *s;
}

}  // namespace

std::unique_ptr<IReviewManager> StoreReview::CreateClient() {
    if (state().factory) return state().factory();
    return std::make_unique<ReviewManagerLocal>(state().script);
}

const ReviewScript& StoreReview::script() {
    return state().script;
}

void StoreReview::SetScript(ReviewScript script) {
    state().script = script;
}

void StoreReview::SetFactory(Factory factory) {
    state().factory = std::move(factory);
}

void StoreReview::Reset() {
    state() = State{};
}

}  // namespace quill
