/*
 * Tests the local Facebook client: starting it, sharing, app requests, login, graph queries and
 * activation. A table describes the calls once and runs them twice, against a started client and
 * against one that was never started. Answers to callbacks arrive in a later frame, so the tests
 * make a call, run one frame and then inspect the result. The journal shows what would have been
 * sent, which separates a call that was refused outright from one that was sent and answered with
 * an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "../ServicesFixture.h"
#include "services/social/FacebookLocal.h"

namespace quill::test {
namespace {

using nlohmann::json;

class FacebookTest : public ServicesFixture {
protected:
    // The cast is unchecked, so the installed service has to be a FacebookLocal. Fetching it on
    // each use keeps this valid after a test installs a new client.
    FacebookLocal& fb() { return static_cast<FacebookLocal&>(Services::Facebook()); }
    // Starts the client with `appId` and waits for its answer.
    bool Start(const std::string& appId) {
        bool done = false;
        // The callback reports that start-up has finished, not that it succeeded: it fires in the
        // failing case too, so the outcome is read from IsInitialized().
        fb().Init(
            appId, "en_US", [&] { done = true; }, nullptr);
        EXPECT_FALSE(done) << "never inside the call";
        Frame();
        EXPECT_TRUE(done);
        return fb().IsInitialized();
    }
};

TEST_F(FacebookTest, InitSucceedsWithAnAppIdAndFailsWithoutOne) {
    struct Row {
        const char* appId;
        bool initialized;
    };
    for (const Row& row : {Row{"1234567890", true}, Row{"", false}}) {
        SCOPED_TRACE(row.appId);
        // A new client for each row keeps the successful start of the first from carrying over
        // into the second.
        Services::Install<FacebookLocal>();
        Journal::Clear();
        EXPECT_EQ(Start(row.appId), row.initialized);
        // The attempt is journaled whether or not it succeeds.
        EXPECT_EQ(Journal::Count({{"service", "facebook"},
                                  {"call", "init"},
                                  {"appId", row.appId},
                                  {"locale", "en_US"}}),
                  1u);
    }
}

struct CallCase {
    const char* name;
    std::function<void(IFacebook&, FacebookCallback)> call;
    // Matched as a subset, so a row lists only the fields it cares about. Null means the call is
    // refused and must leave no entry.
    json entry;  // what the started client journals
    // What the answer holds when the client has started.
    std::optional<std::string> error;
    bool cancelled;
    json raw;  // subset of the raw answer; null: empty answer
};
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows with an error come in two kinds. The bad link is refused before anything is journaled,
// while the graph queries are journaled and then fail. The unknown path is reported although no
// player is logged in either, so the path is checked before the login.
const CallCase kCalls[] = {
    {"ShareCancelled",
     [](IFacebook& f, FacebookCallback cb) {
         // Dialogs count as cancelled unless dialogsPost is set, which is why this row and the app
         // request expect a cancelled answer without an error.
         f.ShareLink("https://example.org/truck", "", "", "", cb);
     },
     {{"call", "shareLink"}, {"link", "https://example.org/truck"}, {"title", ""}},
     std::nullopt,
     true,
     nullptr},
    {"ShareOfSomethingElseThanAnAddress",
     [](IFacebook& f, FacebookCallback cb) { f.ShareLink("javascript:alert(1)", "", "", "", cb); },
     nullptr, "the shared link is not an http(s) address", false, nullptr},
    {"AppRequestWithFilter",
     [](IFacebook& f, FacebookCallback cb) {
         f.AppRequest("Here is a free gift!", {"app_users"}, cb);
     },
     {{"call", "appRequest"}, {"message", "Here is a free gift!"}, {"filters", {"app_users"}}},
     std::nullopt,
     true,
     nullptr},
    {"LogIn",
     [](IFacebook& f, FacebookCallback cb) {
         f.LogInWithReadPermissions({"public_profile", "email"}, cb);
     },
     {{"call", "logIn"}, {"permissions", {"public_profile", "email"}}},
     std::nullopt,
     false,
     {{"granted_permissions", {"public_profile", "email"}}}},
    {"MeWhileLoggedOut",
     [](IFacebook& f, FacebookCallback cb) { f.API("/me?fields=id,name,email", "GET", {}, cb); },
     {{"call", "graphRequest"}, {"query", "/me?fields=id,name,email"}, {"method", "GET"}},
     "no player is logged in",
     false,
     nullptr},
    {"UnknownGraphPath",
     [](IFacebook& f, FacebookCallback cb) { f.API("/me/friends", "GET", {}, cb); },
     {{"call", "graphRequest"}, {"query", "/me/friends"}},
     "unknown path /me/friends",
     false,
     nullptr},
};

class FacebookCalls : public FacebookTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(FacebookCalls, AStartedClientAnswersInALaterFrame) {
    ASSERT_TRUE(Start("1234567890"));
    // Drops the entry written by Start(), so that the exact entry counts below cover the call
    // alone.
    Journal::Clear();
    std::optional<FacebookResult> got;
    GetParam().call(fb(), [&](const FacebookResult& r) { got = r; });
    EXPECT_FALSE(got) << "never inside the call";
    Frame();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, GetParam().error.value_or(""));
    EXPECT_EQ(got->cancelled, GetParam().cancelled);
    if (GetParam().raw.is_null()) {
        EXPECT_EQ(got->rawResult, "");
    } else {
        // The raw answer is compared as a subset because it may hold more fields than the row
        // names.
        EXPECT_TRUE(Journal::Matches(json::parse(got->rawResult), GetParam().raw))
            << got->rawResult;
    }
    // Copied because the parameter is const and the service name, the same for each row, is added
    // here.
    json expected = GetParam().entry;
    if (expected.is_null()) {
        EXPECT_TRUE(Journal::Entries().empty()) << "a refused call sends nothing";
    } else {
        expected["service"] = "facebook";
        EXPECT_EQ(Journal::Count(expected), 1u);
        // Together with the count above, this proves that the expected entry is there and that
        // nothing else was written.
        EXPECT_EQ(Journal::Entries().size(), 1u);
    }
}

TEST_P(FacebookCalls, BeforeStartUpEveryCallIsRefused) {
    std::optional<FacebookResult> got;
    GetParam().call(fb(), [&](const FacebookResult& r) { got = r; });
    Frame();
    ASSERT_TRUE(got);
    // Even the row with the bad link gets this error, so the start-up check comes before the
    // arguments are looked at.
    EXPECT_EQ(got->error, FacebookLocal::kNotInitialized);
    EXPECT_TRUE(Journal::Entries().empty());
}

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, FacebookCalls, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacebookTest, AfterLoginMeAnswersTheFieldsTheLocalPlayerHas) {
    ASSERT_TRUE(Start("1234567890"));
    fb().userEmail = "";
    EXPECT_FALSE(fb().IsLoggedIn());
    // A null callback is accepted, and the login takes effect inside the call: no frame runs
    // before the next check.
    fb().LogInWithReadPermissions({"public_profile"}, nullptr);
    EXPECT_TRUE(fb().IsLoggedIn());
    std::optional<FacebookResult> me;
    fb().API("/me?fields=id,name,email", "GET", {}, [&](const FacebookResult& r) { me = r; });
    Frame();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->error, "");
    // Three fields are requested but the entire object is compared, so email must be left out, not
    // returned blank. Here userEmail is cleared and the login asked for public_profile alone.
    EXPECT_EQ(json::parse(me->rawResult), (json{{"id", fb().userId}, {"name", "Player"}}));
}

TEST_F(FacebookTest, DialogsPostWhenAskedTo) {
    ASSERT_TRUE(Start("1234567890"));
    // Switches the dialog from the cancelled answer seen in the table to a posted one, which
    // carries a postId. The plain http address also shows that https is not required.
    fb().dialogsPost = true;
    std::optional<FacebookResult> got;
    fb().ShareLink("http://example.org", "", "", "", [&](const FacebookResult& r) { got = r; });
    Frame();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->cancelled);
    EXPECT_TRUE(json::parse(got->rawResult).contains("postId"));
}

TEST_F(FacebookTest, ActivationIsJournaledOnceStartedAndAnErrorBefore) {
    // This call takes no callback, so a refusal before start-up can be seen only in the log, and
    // it is not kept for later: the journal holds one activation after the second call.
    fb().ActivateApp();
    EXPECT_TRUE(Logged(FacebookLocal::kNotInitialized));
    EXPECT_EQ(Journal::Count({{"call", "activateApp"}}), 0u);
    ASSERT_TRUE(Start("1234567890"));
    fb().ActivateApp();
    EXPECT_EQ(Journal::Count({{"service", "facebook"}, {"call", "activateApp"}}), 1u);
}

}  // namespace
}  // namespace quill::test
