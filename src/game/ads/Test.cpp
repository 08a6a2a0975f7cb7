/*
 * Writes a log line when its scene starts and another from ShowInter, without asking for an ad;
 * the two rewarded methods are empty but are registered by name like ShowInter.
 */
#include "game/ads/Test.h"

#include "engine/core/Debug.h"

namespace quill {

void Test::Start() {
    Debug::Log("Starting New Scene of Game");
}

void Test::ShowInter() {
    Debug::Log("Showing Inter");
}

void Test::showRewardedVideoAd() {}

void Test::onRewardedVideoCompleted() {}

namespace {
Registration<Test, Behaviour> testType("Test", [](auto& t) {
    t.Method("ShowInter", &Test::ShowInter);
    t.Method("showRewardedVideoAd", &Test::showRewardedVideoAd);
    t.Method("onRewardedVideoCompleted", &Test::onRewardedVideoCompleted);
});
}  // namespace

}  // namespace quill
