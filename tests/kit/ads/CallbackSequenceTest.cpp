// The wrapper's ad callbacks for every order of requests and service events that matters.
#include <gtest/gtest.h>

#include <functional>

#include "AdsRig.h"

namespace quill::test {
namespace {

using Strings = std::vector<std::string>;

// One case of the table. `run` asks the wrapper for ads and raises the service's events by hand;
// afterwards two logs are compared whole, so a missing, extra or reordered entry fails the case. A
// callback entry reads tag, status, then the two arguments of the request: Cb("A") with "x" and 1
// gives "A success x 1".
struct Sequence {
    const char* name;
    std::function<void(AdsRig&)> run;
    Strings callbacks;  // in order
    Strings reports;    // ad and design events, in order
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

class CallbackSequences : public AdsFixture, public ::testing::WithParamInterface<Sequence> {};

TEST_P(CallbackSequences, CallBackAndReportAsTheyShould) {
    VornixMax::InitializeAds();
    VornixMax::LoadAds();
    // Drops what the set-up reported, so the expected list starts with the first event raised in
    // `run`. The callbacks are not cleared, which works because no request has been made yet.
    rig.reporter->reports.clear();
    GetParam().run(rig);
    EXPECT_EQ(rig.callbacks, GetParam().callbacks);
    EXPECT_EQ(rig.reporter->reports, GetParam().reports);
}

// All interstitial units share this one set of events, and the id passed to Invoke decides which
// unit is meant. Handlers run inside Invoke, so the outcome can be checked on the next line.
auto& Inter(AdsRig& r) {
    return r.service->interstitial;
}
auto& Rewarded(AdsRig& r) {
    return r.service->rewarded;
}

// Each case runs on a fresh fixture, so the slots, counters and scripted failures of one case do
// not reach the next.
const Sequence kSequences[] = {
    {"InterstitialReadyIsShownAndSucceedsWhenDisplayed",
     [](AdsRig& r) {
         // The wrapper asks whether the unit is ready before it shows anything. Without this line
         // the request would take the path of the next case and fail at once.
         r.Ready("inter-1");
         VornixMax::ShowInterstitial(r.Cb("A"), "x", 1);
         EXPECT_EQ(r.service->Count("ShowInterstitial(inter-1)"), 1u);
         EXPECT_TRUE(r.callbacks.empty()) << "the outcome comes later";
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));
     },
     {"A success x 1"},
     {"ad Show Interstitial empty"}},

    {"InterstitialNotReadyFailsAtOnce",
     [](AdsRig& r) {
         VornixMax::ShowInterstitial(r.Cb("A"), "x", 1);
         EXPECT_EQ(r.service->Count("ShowInterstitial"), 0u);
         // The failed request left nothing in the slot, so this event calls nobody back. It is
         // still reported, because the report follows the event and not a waiting request.
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));
     },
     {"A fail x 1"},
     {"ad Show Interstitial empty"}},

    {"InterstitialShowRaisingFailsTheCallerAndPropagates",
     [](AdsRig& r) {
         r.Ready("inter-1");
         r.service->throwing.insert("ShowInterstitial");
         // The wrapper does three things here: it tells the caller "fail", sends the Error design
         // event and lets the exception go on to whoever asked for the ad.
         EXPECT_THROW(VornixMax::ShowInterstitial(r.Cb("A"), "x", 1), std::runtime_error);
         EXPECT_TRUE(r.Logged("ShowInterstitial failed (scripted)"));
         // The slot keeps its list, so a later outcome reaches the caller once more.
         EXPECT_EQ(VornixMax::interstitialCallbackCount(), 1u);
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));
     },
     {"A fail x 1", "A success x 1"},
     {"design Error UserQuitBeforeEndingAd", "ad Show Interstitial empty"}},

    {"TwoRequestsBeforeOneOutcomeBothGetItWithTheSecondsArguments",
     [](AdsRig& r) {
         r.Ready("inter-1");
         VornixMax::ShowInterstitial(r.Cb("A"), "a", 1);
         // The arguments are kept once per slot while the callbacks are kept as a list. B's
         // request replaces ("a", 1) with ("b", 2), so the outcome reaches A as "b 2" too, in the
         // order of the requests.
         VornixMax::ShowInterstitial(r.Cb("B"), "b", 2);
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));  // slot empty now
     },
     {"A success b 2", "B success b 2"},
     {"ad Show Interstitial empty", "ad Show Interstitial empty"}},

    {"ANotReadyRequestEmptiesTheSlot",
     [](AdsRig& r) {
         r.Ready("inter-1");
         VornixMax::ShowInterstitial(r.Cb("A"), "a", 1);
         r.Ready("inter-1", false);
         // This takes the not-ready path: B hears "fail" at once and the whole list is dropped, A
         // included. A therefore hears nothing, not even from the displayed event below.
         VornixMax::ShowInterstitial(r.Cb("B"), "b", 2);
         EXPECT_EQ(VornixMax::interstitialCallbackCount(), 0u);
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));
     },
     {"B fail b 2"},
     {"ad Show Interstitial empty"}},

    {"InterstitialDisplayFailureFailsAndReloadsAtOnce",
     [](AdsRig& r) {
         r.Ready("inter-1");
         VornixMax::ShowInterstitial(r.Cb("A"), "x", 1);
         // Initialisation has already loaded this unit, so the check counts from here and expects
         // exactly one more load.
         const size_t loads = r.service->Count("LoadInterstitial(inter-1)");
         Inter(r).displayFailed.Invoke("inter-1", AdsRig::Error(), AdsRig::Info("inter-1"));
         EXPECT_EQ(r.service->Count("LoadInterstitial(inter-1)"), loads + 1);
     },
     {"A fail x 1"},
     {"ad FailedShow Interstitial empty"}},

    {"ALoadFailureWhileARequestWaitsFailsIt",
     [](AdsRig& r) {
         r.Ready("inter-1");
         VornixMax::ShowInterstitial(r.Cb("A"), "x", 1);
         // A failed load also settles a waiting request: the caller gets "fail", a FailedShow is
         // reported and the retry counter goes from 0 to 1.
         Inter(r).loadFailed.Invoke("inter-1", AdsRig::Error());
         EXPECT_EQ(VornixMax::interstitialRetryAttempt(), 1);
     },
     {"A fail x 1"},
     {"ad FailedShow Interstitial empty"}},

    {"AClosedInterstitialReloadsAndIsDismissed",
     [](AdsRig& r) {
         const size_t loads = r.service->Count("LoadInterstitial(inter-1)");
         // Nobody has asked for an ad, so closing gives no callback; the reload and the Dismissed
         // event do not depend on a request.
         Inter(r).hidden.Invoke("inter-1", AdsRig::Info("inter-1"));
         EXPECT_EQ(r.service->Count("LoadInterstitial(inter-1)"), loads + 1);
     },
     {},
     {"design Interstitial Dismissed"}},

    {"TheStaticUnitIsToldApartByItsId",
     [](AdsRig& r) {
         r.Ready("static-1");
         VornixMax::ShowStaticInterstitial(r.Cb("S"), "s", 3);
         EXPECT_EQ(r.service->Count("ShowInterstitial(static-1)"), 1u);
         // The event of the other unit adds a Show report but leaves S waiting. That is why two
         // reports stand beside a single callback.
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));  // another unit
         Inter(r).displayed.Invoke("static-1", AdsRig::Info("static-1"));
         Inter(r).hidden.Invoke("static-1", AdsRig::Info("static-1"));
         // One load comes from LoadAds in the test body and the other from the closing just above.
         EXPECT_EQ(r.service->Count("LoadInterstitial(static-1)"), 2u);
     },
     {"S success s 3"},
     {"ad Show Interstitial empty", "ad Show Interstitial empty",
      "design Static_Interstitial Dismissed"}},

    {"TheSecondUnitHasItsOwnSlot",
     [](AdsRig& r) {
         r.Ready("inter-1");
         r.Ready("inter-2");
         VornixMax::ShowInterstitial(r.Cb("A"), "a", 1);
         VornixMax::ShowInterstitial2(r.Cb("B"), "b", 2);
         // B fails here and its slot is emptied, so the closing that follows has nobody left to
         // call. A's request in the first slot is untouched, as the count of 1 shows.
         Inter(r).displayFailed.Invoke("inter-2", AdsRig::Error(), AdsRig::Info("inter-2"));
         Inter(r).hidden.Invoke("inter-2", AdsRig::Info("inter-2"));
         EXPECT_EQ(VornixMax::interstitialCallbackCount(), 1u);
     },
     {"B fail b 2"},
     {"ad FailedShow Interstitial empty", "design Interstitial Dismissed"}},

    {"EventsOfAnUnknownUnitAreIgnored",
     [](AdsRig& r) {
         r.Ready("inter-1");
         VornixMax::ShowInterstitial(r.Cb("A"), "x", 1);
         // An id that belongs to none of the wrapper's units has no effect: no report, no
         // callback, and the retry counter stays at 0.
         Inter(r).displayed.Invoke("someone-else", AdsRig::Info("someone-else"));
         Inter(r).loadFailed.Invoke("someone-else", AdsRig::Error());
         Inter(r).hidden.Invoke("someone-else", AdsRig::Info("someone-else"));
         EXPECT_EQ(VornixMax::interstitialCallbackCount(), 1u);
         EXPECT_EQ(VornixMax::interstitialRetryAttempt(), 0);
     },
     {},
     {}},

    {"RewardedSucceedsAtOnceThenSucceedsOnTheReward",
     [](AdsRig& r) {
         r.Ready("rewarded-1");
         // A rewarded request is answered twice: "succeeded" as soon as the show call has gone
         // through, then "success" or "fail" when the outcome is known. The words are close, and
         // only "success" means the reward was earned.
         VornixMax::ShowRewarded(r.Cb("R"), "gained", 100);
         EXPECT_EQ(r.service->Count("ShowRewardedAd(rewarded-1)"), 1u);
         Rewarded(r).displayed.Invoke("rewarded-1", AdsRig::Info("rewarded-1"));
         Rewarded(r).clicked.Invoke("rewarded-1", AdsRig::Info("rewarded-1"));
         Rewarded(r).rewardReceived.Invoke("rewarded-1", MediationReward{"coins", 1},
                                           AdsRig::Info("rewarded-1"));
         // The reward has already emptied the slot, so closing must add a load but no "fail".
         const size_t loads = r.service->Count("LoadRewardedAd(rewarded-1)");
         Rewarded(r).hidden.Invoke("rewarded-1", AdsRig::Info("rewarded-1"));  // no-op now
         EXPECT_EQ(r.service->Count("LoadRewardedAd(rewarded-1)"), loads + 1);
     },
     {"R succeeded gained 100", "R success gained 100"},
     {"design Rewardedgained succeeded", "ad Show RewardedVideo empty",
      "ad Clicked RewardedVideo empty", "ad RewardReceived RewardedVideo empty"}},

    {"RewardedClosedWithoutTheRewardFails",
     [](AdsRig& r) {
         r.Ready("rewarded-1");
         VornixMax::ShowRewarded(r.Cb("R"), "gained", 100);
         Rewarded(r).displayed.Invoke("rewarded-1", AdsRig::Info("rewarded-1"));
         // Being displayed does not settle a rewarded request. A callback still waiting when the
         // ad closes means that no reward came, so it gets "fail".
         Rewarded(r).hidden.Invoke("rewarded-1", AdsRig::Info("rewarded-1"));
     },
     {"R succeeded gained 100", "R fail gained 100"},
     {"design Rewardedgained succeeded", "ad Show RewardedVideo empty"}},

    {"RewardedDisplayFailureFailsAndReloads",
     [](AdsRig& r) {
         r.Ready("rewarded-1");
         VornixMax::ShowRewarded(r.Cb("R"), "gained", 100);
         const size_t loads = r.service->Count("LoadRewardedAd(rewarded-1)");
         Rewarded(r).displayFailed.Invoke("rewarded-1", AdsRig::Error(),
                                          AdsRig::Info("rewarded-1"));
         EXPECT_EQ(r.service->Count("LoadRewardedAd(rewarded-1)"), loads + 1);
     },
     {"R succeeded gained 100", "R fail gained 100"},
     {"design Rewardedgained succeeded", "ad FailedShow RewardedVideo empty"}},

    {"RewardedNotReadyFailsAndSaysSo",
     [](AdsRig& r) {
         // The unit was never made ready, so there is no early "succeeded", only "fail". The
         // string argument is joined to the event name without a space, hence
         // "RewardedNoAdgained".
         VornixMax::ShowRewarded(r.Cb("R"), "gained", 100);
         EXPECT_EQ(r.service->Count("ShowRewardedAd"), 0u);
         EXPECT_EQ(VornixMax::rewardedCallbackCount(), 0u);
     },
     {"R fail gained 100"},
     {"design RewardedNoAdgained NoAdReady"}},

    {"RewardedShowRaisingFailsTheCallerAndPropagates",
     [](AdsRig& r) {
         r.Ready("rewarded-1");
         r.service->throwing.insert("ShowRewardedAd");
         // The early "succeeded" is sent after the show call returns, so a call that raises leaves
         // the caller with "fail" alone.
         EXPECT_THROW(VornixMax::ShowRewarded(r.Cb("R"), "gained", 100), std::runtime_error);
         EXPECT_TRUE(r.Logged("ShowRewardedAd failed (scripted)"));
     },
     {"R fail gained 100"},
     {"design RewardedErrorgained UserQuitBeforeEndingAd"}},

    {"RewardedLoadFailureWhileWaitingFails",
     [](AdsRig& r) {
         r.Ready("rewarded-1");
         VornixMax::ShowRewarded(r.Cb("R"), "gained", 100);
         Rewarded(r).loadFailed.Invoke("rewarded-1", AdsRig::Error());
         EXPECT_EQ(VornixMax::rewardedRetryAttempt(), 1);
     },
     {"R succeeded gained 100", "R fail gained 100"},
     {"design Rewardedgained succeeded", "ad FailedShow RewardedVideo empty"}},

    {"AbsentCallbacksAreSkipped",
     [](AdsRig& r) {
         VornixMax::ShowInterstitial(nullptr, "", 0);
         r.Ready("rewarded-1");
         VornixMax::ShowRewarded(nullptr, "gained", 100);
         // The ad was shown, yet a null callback is not put in the list. The reward below is
         // therefore reported without anyone to call.
         EXPECT_EQ(VornixMax::rewardedCallbackCount(), 0u);
         Rewarded(r).rewardReceived.Invoke("rewarded-1", MediationReward{}, AdsRig::Info(""));
     },
     {},
     {"design Rewardedgained succeeded", "ad RewardReceived RewardedVideo empty"}},

    {"AThrowingCallbackIsLoggedAndTheOthersStillRun",
     [](AdsRig& r) {
         r.Ready("inter-1");
         VornixMax::ShowInterstitial(
             [](const std::string&, const std::string&, int) { throw std::runtime_error("oops"); },
             "a", 1);
         // Both requests share the slot and the first callback throws. The wrapper has to catch
         // around each callback, or B would never hear its outcome.
         VornixMax::ShowInterstitial(r.Cb("B"), "b", 2);
         Inter(r).displayed.Invoke("inter-1", AdsRig::Info("inter-1"));
         bool logged = false;
         // Looks for the exception's text anywhere in an error line, so the wording around it may
         // change.
         for (const auto& e : r.errors) logged = logged || e.find("oops") != std::string::npos;
         EXPECT_TRUE(logged);
     },
     {"B success b 2"},
     {"ad Show Interstitial empty"}},

    {"ACallbackThatAsksAgainStartsAFreshRequest",
     [](AdsRig& r) {
         r.Ready("rewarded-1");
         // Captured by reference by a callback that outlives the ShowRewarded call. This holds
         // because the events that run the callback are raised before this function returns.
         bool retried = false;
         VornixMax::ShowRewarded(
             [&r, &retried](const std::string& status, const std::string&, int) {
                 r.callbacks.push_back("A " + status);
                 if (status == "fail" && !retried) {
                     retried = true;
                     // This request is made while A's "fail" is being delivered. The slot has to
                     // be emptied before its callbacks run; otherwise B would be wiped with the
                     // old list or be given A's outcome.
                     VornixMax::ShowRewarded(r.Cb("B"), "again", 7);
                 }
             },
             "gained", 100);
         // The unit still counts as ready, so this one event yields "A fail" and then "B succeeded
         // again 7".
         Rewarded(r).hidden.Invoke("rewarded-1", AdsRig::Info("rewarded-1"));
         EXPECT_EQ(VornixMax::rewardedCallbackCount(), 1u) << "B waits for its own outcome";
         Rewarded(r).rewardReceived.Invoke("rewarded-1", MediationReward{}, AdsRig::Info(""));
     },
     {"A succeeded", "A fail", "B succeeded again 7", "B success again 7"},
     {"design Rewardedgained succeeded", "design Rewardedagain succeeded",
      "ad RewardReceived RewardedVideo empty"}},
};

// The case name becomes part of the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CallbackSequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
