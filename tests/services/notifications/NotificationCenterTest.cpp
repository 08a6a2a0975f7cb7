/*
 * Drives the local notification service through its registration, scheduling, cancelling and
 * launch-intent calls, then checks both the state it holds and the entries it leaves in the
 * journal. A channel has to be registered before a notification can be scheduled on it, so most
 * tests call Channel() first and clear the journal when they need exact entries. Refused calls are
 * checked from the other side: nothing is held, nothing is journaled, and a problem is reported.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../ServicesFixture.h"
#include "services/notifications/NotificationCenterCalls.h"
#include "services/notifications/NotificationCenterLocal.h"

namespace quill::test {
namespace {

using nlohmann::json;
using std::chrono::system_clock;

class NotificationCenterTest : public ServicesFixture {
protected:
    // The cast is unchecked, so this works only while the installed notification service is a
    // NotificationCenterLocal. Going through Services tests the same instance that other callers
    // would get.
    NotificationCenterLocal& center() {
        return static_cast<NotificationCenterLocal&>(Services::Notifications());
    }
    // The fire time is taken from the clock at the moment of the call, so two calls with equal
    // arguments give different times. A test that compares fire times must keep the returned note.
    static LocalNotification Note(const std::string& title, int inSeconds) {
        return {title, title + " text", system_clock::now() + std::chrono::seconds(inSeconds)};
    }
    void Channel() { center().RegisterNotificationChannel({"channel_id", "Default", "All", 3}); }
};

TEST_F(NotificationCenterTest, ChannelsAreJournaledAndBadOnesRefused) {
    struct Row {
        NotificationChannel channel;
        bool accepted;
    };
    // Importance 0 and 3 are accepted, while -1 and 5 fall outside the range on either side.
    const Row rows[] = {
        {{"channel_id", "Default Channel", "Generic notifications", 3}, true},
        {{"quiet", "Quiet", "", 0}, true},
        {{"", "No id", "", 3}, false},
        {{"loud", "Too loud", "", 5}, false},
        {{"negative", "Below none", "", -1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.channel.name);
        // Journal and problems are emptied for each row, otherwise the counts and the problem
        // check below would see what earlier rows left behind.
        Journal::Clear();
        problems_.clear();
        center().RegisterNotificationChannel(row.channel);
        EXPECT_EQ(center().channels().contains(row.channel.id), row.accepted);
        EXPECT_EQ(Journal::Count({{"service", "notifications"},
                                  {"call", "registerChannel"},
                                  {"id", row.channel.id},
                                  {"name", row.channel.name},
                                  {"description", row.channel.description},
                                  {"importance", row.channel.importance}}),
                  row.accepted ? 1u : 0u);
        // A refusal must be reported and an acceptance must stay silent, so a channel that is
        // dropped without a message fails here.
        EXPECT_EQ(problems_.empty(), row.accepted);
    }
}

TEST_F(NotificationCenterTest, SchedulingJournalsTheNotificationWithItsFireTime) {
    Channel();
    Journal::Clear();
    const auto note = Note("Come back", 3600);
    center().SendNotificationWithExplicitID(note, "channel_id", 7);
    // With only id 7 held, the automatic id is 7 + 1 = 8.
    const int picked = center().SendNotification(Note("Second", 60), "channel_id");
    EXPECT_EQ(picked, 8) << "one past the highest id held";

    auto entries = Journal::Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Equality on the entire entry also catches extra fields, unlike the subset match used for the
    // second entry.
    EXPECT_EQ(entries[0], (json{{"service", "notifications"},
                                {"call", "schedule"},
                                {"id", 7},
                                {"explicitId", true},
                                {"channel", "channel_id"},
                                {"title", "Come back"},
                                {"text", "Come back text"},
                                {"fireTime", NotificationCenterCalls::UtcText(note.fireTime)}}));
    EXPECT_TRUE(Journal::Matches(entries[1], {{"id", 8}, {"explicitId", false}}));
    ASSERT_EQ(center().scheduled().size(), 2u);
}

TEST_F(NotificationCenterTest, AnExplicitIdReplacesTheOneHoldingItAndCancelAllEmpties) {
    Channel();
    center().SendNotificationWithExplicitID(Note("old", 10), "channel_id", 3);
    center().SendNotificationWithExplicitID(Note("new", 10), "channel_id", 3);
    ASSERT_EQ(center().scheduled().size(), 1u);
    // The title tells replacement apart from a duplicate id that was ignored: both would leave one
    // notification, but only replacement leaves "new".
    EXPECT_EQ(center().scheduled()[0].notification.title, "new");
    center().CancelAllNotifications();
    EXPECT_TRUE(center().scheduled().empty());
    EXPECT_EQ(Journal::Count({{"service", "notifications"}, {"call", "cancelAll"}}), 1u);
    // Numbering follows the ids currently held, not those ever used: after the cancel nothing is
    // held, so 3 is forgotten and the next id is 1.
    EXPECT_EQ(center().SendNotification(Note("first again", 1), "channel_id"), 1);
}

TEST_F(NotificationCenterTest, ANotificationForAnUnknownChannelIsRefused) {
    // Channel() is deliberately not called here, so even "channel_id" is unknown. The automatic
    // variant signals refusal by returning -1; the explicit one is checked through the log.
    EXPECT_EQ(center().SendNotification(Note("lost", 10), "channel_id"), -1);
    center().SendNotificationWithExplicitID(Note("lost too", 10), "nowhere", 4);
    EXPECT_TRUE(center().scheduled().empty());
    EXPECT_EQ(Journal::Count({{"call", "schedule"}}), 0u);
    EXPECT_TRUE(Logged("no channel \"nowhere\""));
}

TEST_F(NotificationCenterTest, TheLaunchIntentIsWhatWasSetAndAskingIsNotJournaled) {
    EXPECT_FALSE(center().GetLastNotificationIntent());
    center().launchIntent = NotificationIntent{5, "channel_id", Note("tapped", 0)};
    auto intent = center().GetLastNotificationIntent();
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->id, 5);
    EXPECT_EQ(intent->notification.title, "tapped");
    // Neither setting the intent nor reading it twice may leave an entry.
    EXPECT_TRUE(Journal::Entries().empty());
}

TEST_F(NotificationCenterTest, FireTimesAreWrittenInUtc) {
    struct Row {
        int64_t unixSeconds;
        const char* text;
    };
    // The last two rows are one second apart across midnight, so a local-time offset or a rounding
    // slip would change the date.
    for (const Row& row : {Row{0, "1970-01-01T00:00:00Z"}, Row{1798070400, "2026-12-24T00:00:00Z"},
                           Row{1798070399, "2026-12-23T23:59:59Z"}}) {
        EXPECT_EQ(NotificationCenterCalls::UtcText(
                      system_clock::time_point(std::chrono::seconds(row.unixSeconds))),
                  row.text);
    }
}

}  // namespace
}  // namespace quill::test
