/*
 * Checks how a push token request is answered by two interchangeable clients: a local one that
 * completes by itself after a delay counted over frames, and a double that waits until the test
 * supplies the answer. Each test installs the client it needs, makes the request through Services,
 * and then advances frames to see when the task completes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "../ServicesFixture.h"
#include "services/push/FirebaseMessagingDouble.h"
#include "services/push/FirebaseMessagingLocal.h"

namespace quill::test {
namespace {

using nlohmann::json;

class FirebaseMessagingTest : public ServicesFixture {};

TEST_F(FirebaseMessagingTest,
       TheLocalTokenArrivesLaterOnTheMainThreadAndOnlyTheRequestIsJournaled) {
    auto& messaging = Services::Install<FirebaseMessagingLocal>();
    // Three frames must stay below this delay and eight must reach it, so the test holds for a
    // frame step between 0.0125 s and about 0.033 s.
    messaging.tokenDelaySeconds = 0.1;
    auto task = Services::Messaging().GetTokenAsync();
    std::string seen;
    std::thread::id ranOn;
    // The callback writes to locals by reference, so they have to outlive the frames run below.
    task.ContinueWithOnMainThread([&](const std::string& token) {
        seen = token;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(task.IsCompleted()) << "never inside the call";
    Frames(3);
    EXPECT_FALSE(task.IsCompleted()) << "0.1 s have not passed after 3 frames";
    Frames(5);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(seen, FirebaseMessagingLocal::DeviceToken());
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    auto entries = Journal::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (json{{"service", "messaging"}, {"call", "getToken"}}));
    // The token itself must not leak into the journal. An empty token would fail too, because
    // searching for an empty string finds it at position 0.
    EXPECT_EQ(entries[0].dump().find(seen), std::string::npos);
}

TEST_F(FirebaseMessagingTest, TheTokenIsStablePerDataFolder) {
    const std::string first = FirebaseMessagingLocal::DeviceToken();
    EXPECT_EQ(FirebaseMessagingLocal::DeviceToken(), first);
    EXPECT_EQ(first.rfind("local:", 0), 0u);
    // Six characters for the "local:" prefix, then 64 for the rest.
    EXPECT_EQ(first.size(), 6u + 64u);

    auto other = dir_ / "other";
    std::filesystem::create_directories(other);
    // Moving the data folder must change the token, which shows that it depends on the folder and
    // is not fixed for the process.
    Application::SetPersistentDataPath(other);
    EXPECT_NE(FirebaseMessagingLocal::DeviceToken(), first);
}

TEST_F(FirebaseMessagingTest, TheDoubleHoldsRequestsUntilTheTestAnswers) {
    auto& messaging = Services::Install<FirebaseMessagingDouble>();
    messaging.holdTokenRequests = true;
    auto task = Services::Messaging().GetTokenAsync();
    Frames(10);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(messaging.heldTokenRequests(), 1u);
    // No frame runs between this call and the check, so the held task has to complete inside the
    // call.
    messaging.CompleteTokenRequests("abc");
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "abc");
    EXPECT_EQ(messaging.log.Count({{"call", "getToken"}}), 1u);
    // The double records requests in its own log and leaves the shared journal untouched.
    EXPECT_TRUE(Journal::Entries().empty());
}

TEST_F(FirebaseMessagingTest, ReplacingTheClientDropsItsQueuedAnswer) {
    auto& messaging = Services::Install<FirebaseMessagingLocal>();
    // With no delay, the answer would be due within the frames below, so a task still open
    // afterwards means the answer was dropped, not late.
    messaging.tokenDelaySeconds = 0;
    auto task = Services::Messaging().GetTokenAsync();
    Services::Install<FirebaseMessagingDouble>();
    Frames(3);
    EXPECT_FALSE(task.IsCompleted());
}

}  // namespace
}  // namespace quill::test
