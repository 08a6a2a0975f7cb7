/*
 * Adds one to the stored start count and saves it before passing it on, so the first start reports
 * 1 to the prompt.
 */
#include "game/social/RatingManager.h"

#include "engine/store/PlayerPrefs.h"
#include "game/social/RateGame.h"

namespace quill {

void RatingManager::Start() {
    const int counter = PlayerPrefs::GetInt(kOpenCounterKey, 0) + 1;
    PlayerPrefs::SetInt(kOpenCounterKey, counter);
    rateGame->Init(counter);
}

namespace {
Registration<RatingManager, Behaviour> ratingManagerType("RatingManager", [](auto& t) {
    t.Field("rateGame", &RatingManager::rateGame);
});
}  // namespace

}  // namespace quill
