/*
 * Checks which client the Services registry hands out and what becomes of queued answers when a
 * client is replaced or everything is reset. Install puts a double in the slot of its interface,
 * and Set with a null pointer brings the local client back. The last test covers CallLog, the
 * record the doubles keep, which is searched with the same kind of partial pattern as the journal.
 */
#include <gtest/gtest.h>

#include "../ServicesFixture.h"
#include "services/adjust/AdjustDouble.h"
#include "services/adjust/AdjustLocal.h"
#include "services/core/CallLog.h"
#include "services/core/ServiceQueue.h"
#include "services/firebase/FirebaseDouble.h"
#include "services/firebase/FirebaseLocal.h"
#include "services/gameanalytics/GameAnalyticsDouble.h"
#include "services/gameanalytics/GameAnalyticsLocal.h"

namespace quill::test {
namespace {

class ServicesRegistry : public ServicesFixture {};

TEST_F(ServicesRegistry, LocalClientsByDefaultDoublesWhenInstalledLocalAgainOnNull) {
    // The accessors return interfaces, so the cast tells the concrete class: it gives null for any
    // other one.
    EXPECT_NE(dynamic_cast<GameAnalyticsLocal*>(&Services::GameAnalytics()), nullptr);
    EXPECT_NE(dynamic_cast<FirebaseLocal*>(&Services::Firebase()), nullptr);
    EXPECT_NE(dynamic_cast<AdjustLocal*>(&Services::Adjust()), nullptr);

    auto& ga = Services::Install<GameAnalyticsDouble>();
    auto& fb = Services::Install<FirebaseDouble>();
    auto& adj = Services::Install<AdjustDouble>();
    EXPECT_EQ(&Services::GameAnalytics(), &ga);
    EXPECT_EQ(&Services::Firebase(), &fb);
    EXPECT_EQ(&Services::Adjust(), &adj);

    // The pointer's type picks the slot, so a null IFirebase resets that one alone. The reference
    // fb must not be used after this.
    Services::Set(std::unique_ptr<IFirebase>());
    EXPECT_NE(dynamic_cast<FirebaseLocal*>(&Services::Firebase()), nullptr);
    EXPECT_EQ(&Services::GameAnalytics(), &ga) << "other slots keep their client";
}

TEST_F(ServicesRegistry, ResetDropsQueuedAnswersAndTheJournalView) {
    bool answered = false;
    Services::Firebase().CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [&](const DependencyStatus&) { answered = true; });
    Services::Firebase().LogEvent("before_reset");
    // The dependency check journals nothing, so the one entry is the event.
    ASSERT_EQ(Journal::Entries().size(), 1u);
    Services::Reset();
    // The answer would have come in the next frame; two frames leave it ample time to show up.
    Frames(2);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(Journal::Entries().empty());
    EXPECT_EQ(ServiceQueue::pending(), 0u);
}

TEST_F(ServicesRegistry, ReplacingAClientCancelsWhatItStillHadQueued) {
    auto& adj = Services::Install<AdjustDouble>();
    adj.adidKnown = true;
    bool called = false;
    adj.GetAdidAsync([&](const std::string&) { called = true; });
    // The answer is already queued here. Unless replacing the client cancels it, it would run on
    // behalf of a destroyed object.
    Services::Set(std::unique_ptr<IAdjust>());  // the double is gone before the next frame
    Frame();
    EXPECT_FALSE(called);
}

TEST(CallLog, FindsCountsAndFiltersLikeTheJournal) {
    CallLog log;
    log.Record({{"service", "s"}, {"call", "a"}, {"n", 1.00001}});
    log.Record({{"service", "s"}, {"call", "b"}, {"n", 2}});
    log.Record({{"service", "s"}, {"call", "a"}, {"n", 3}});
    EXPECT_EQ(log.Of("a").size(), 2u);
    EXPECT_EQ(log.Count({{"call", "a"}}), 2u);
    // Numbers match within a small tolerance: 1 finds the entry stored as 1.00001 but not those
    // with 2 or 3. The result is dereferenced below, hence the assertion.
    ASSERT_TRUE(log.Find({{"n", 1}}));
    EXPECT_EQ((*log.Find({{"n", 1}}))["call"], "a");
    EXPECT_FALSE(log.Find({{"call", "c"}}));
    log.Clear();
    EXPECT_TRUE(log.calls().empty());
}

}  // namespace
}  // namespace quill::test
