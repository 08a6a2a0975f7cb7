/*
 * Drives the kit's push token request and its Facebook start-up, login, invitation, sharing and
 * social links, then checks what reached the services. Tests act through a placed kit object or a
 * static VornixFB call, let frames run where an answer is still pending, and read the outcome from
 * the journal, the messaging double's log or the captured log lines. Journal entries add up during
 * a test, so exact counts depend on clearing it once the preparation is done. The Facebook
 * operation tests share one list of results, filled in the order in which the callbacks arrive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConsentRig.h"
#include "engine/scene/ContentLoader.h"
#include "kit/analytics/FacebookHelpers.h"
#include "kit/analytics/VornixFB.h"
#include "kit/analytics/VornixFCM.h"
#include "services/push/FirebaseMessagingDouble.h"
#include "services/social/FacebookLocal.h"

namespace quill::test {
namespace {

using nlohmann::json;

// ---- push token ----

class PushToken : public ConsentRig {};

TEST_F(PushToken, TheShippedObjectAsksOnStartAndWaitsFrameByFrameForTheToken) {
    auto& messaging = Services::Install<FirebaseMessagingDouble>();
    // Holding the request keeps it pending until CompleteTokenRequests is called below. Without
    // this the test could not tell waiting apart from a token that simply came quickly.
    messaging.holdTokenRequests = true;
    messaging.token = "secret-registration-token";
    GameObject* go = Place("Kit/VornixFCM");
    Frame();
    VornixFCM* fcm = go->GetComponent<VornixFCM>();
    ASSERT_EQ(VornixFCM::Instance(), fcm);
    EXPECT_EQ(messaging.log.Count({{"service", "messaging"}, {"call", "getToken"}}), 1u);
    EXPECT_EQ(Infos(),
              (std::vector<std::string>{"InitializeFCM", "Start GetTokenAsync", "Start task"}));
    Frames(30);
    EXPECT_FALSE(fcm->tokenReceived()) << "a request that never finishes keeps it waiting";

    messaging.CompleteTokenRequests(messaging.token);
    // Completing the request between two frames does not change the flag by itself. The component
    // only notices during the next Frame, so this check must stay ahead of that call.
    EXPECT_FALSE(fcm->tokenReceived()) << "seen at the end of the frame";
    Frame();
    EXPECT_TRUE(fcm->tokenReceived());
    EXPECT_EQ(Count(LogLevel::Info, "Received Registration Token"), 1u);
    EXPECT_FALSE(AnyLineHolds(messaging.token)) << "the token is never logged";
    Frames(5);
    // Counts every call in the double's log, not just getToken, so a repeated request or any other
    // messaging call in the five extra frames fails here.
    EXPECT_EQ(messaging.log.calls().size(), 1u) << "once per run";
}

TEST_F(PushToken, WithTheLocalClientTheRequestIsJournaledAndTheTokenArrives) {
    GameObject* go = Place("Kit/VornixFCM");
    VornixFCM* fcm = go->GetComponent<VornixFCM>();
    // The loop stops at the first frame that sees the token and gives up after 120, so a token
    // that never arrives fails the next check instead of hanging the run.
    for (int i = 0; i < 120 && !fcm->tokenReceived(); ++i) Frame();
    EXPECT_TRUE(fcm->tokenReceived());
    EXPECT_EQ(Journal::Count({{"service", "messaging"}, {"call", "getToken"}}), 1u);
}

// Two copies may live side by side: the one placed last becomes the instance and the first keeps
// its component. Survival is judged by both objects being roots of the persistent scene, without
// loading another scene.
TEST_F(PushToken, TheLatestCopyIsTheInstanceAndBothSurviveSceneLoads) {
    GameObject* a = Place("Kit/VornixFCM");
    GameObject* b = Place("Kit/VornixFCM");
    Frame();
    EXPECT_EQ(VornixFCM::Instance(), b->GetComponent<VornixFCM>());
    ASSERT_NE(a->GetComponent<VornixFCM>(), nullptr) << "no duplicate check";
    const auto persistent = World::Get().RootsOf(World::kPersistentScene);
    // An exact count of one catches both an object left in its own scene, which gives 0, and one
    // listed twice.
    EXPECT_EQ(std::count(persistent.begin(), persistent.end(), a), 1);
    EXPECT_EQ(std::count(persistent.begin(), persistent.end(), b), 1);
}

// ---- Facebook start-up ----

struct InitCase {
    const char* name;
    bool useFacebook;
    const char* appId;
    // When true, the test starts Facebook itself before the kit does, and that earlier init is
    // wiped from the journal so that the expected counts cover the kit's part alone.
    bool startedBefore;
    size_t inits;        // init entries journaled by the kit's start-up
    size_t activations;  // activateApp entries
    bool failureLogged;
};
void PrintTo(const InitCase& c, std::ostream* os) {
    *os << c.name;
}

// Off expects no service call at all. An empty app id still produces one init entry, but then a
// warning in place of the activation. When Facebook already runs, init is skipped and only the
// activation follows, hence 0 and 1.
const InitCase kInits[] = {
    {"Off", false, "1234567890", false, 0, 0, false},
    {"On", true, "1234567890", false, 1, 1, false},
    {"OnWithoutAppId", true, "", false, 1, 0, true},
    {"AlreadyStarted", true, "1234567890", true, 0, 1, false},
};

class FacebookStartUp : public ConsentRig, public ::testing::WithParamInterface<InitCase> {};

TEST_P(FacebookStartUp, InitialiseActivatesOrReportsFailure) {
    const InitCase& c = GetParam();
    // Starts from the rig's settings and replaces two fields, so the other settings stay as they
    // were when the file is written back.
    json s = Settings();
    s["useFacebook"] = c.useFacebook;
    s["facebookGameID"] = c.appId;
    content_->WriteSettings(s);
    if (c.startedBefore) {
        Services::Facebook().Init("1234567890", "en_US", nullptr, nullptr);
        Frame();
        ASSERT_TRUE(Services::Facebook().IsInitialized());
        // Must come after the frame that completes the preparation. Otherwise AlreadyStarted would
        // find the test's own init entry, which has the same app id and locale, and count 1 where
        // 0 is expected.
        Journal::Clear();
    }
    VornixFB::InitializeFacebook();
    Frames(2);
    // Expected in every row, Off included, so the line marks the call itself and does not show
    // that Facebook was started.
    EXPECT_EQ(Count(LogLevel::Info, "Initialize FaceBook"), 1u);
    EXPECT_EQ(
        Journal::Count(
            {{"service", "facebook"}, {"call", "init"}, {"appId", c.appId}, {"locale", "en_US"}}),
        c.inits);
    EXPECT_EQ(Journal::Count({{"service", "facebook"}, {"call", "activateApp"}}), c.activations);
    EXPECT_EQ(Count(LogLevel::Warning, FacebookHelpers::kInitFailed), c.failureLogged ? 1u : 0u);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FacebookStartUp, ::testing::ValuesIn(kInits),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Facebook operations ----

class FacebookOperations : public ConsentRig {
protected:
    // The base set-up has to run first because it prepares the services used here. Clearing the
    // journal last lets each test count from zero, without the init and activation entries.
    void SetUp() override {
        ConsentRig::SetUp();
        VornixFB::InitializeFacebook();
        Frame();
        ASSERT_TRUE(Services::Facebook().IsInitialized());
        Journal::Clear();
    }
    // The callback captures the fixture and appends a copy of each result, so it must not be
    // called after the test has ended.
    FacebookCallback Keep() {
        return [this](const FacebookResult& r) { results_.push_back(r); };
    }
    std::vector<FacebookResult> results_;
};

TEST_F(FacebookOperations, LoginAsksForProfileAndEmailAndNotAgainOnceLoggedIn) {
    VornixFB::LogInFB(Keep());
    Frame();
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0].error, "");
    EXPECT_EQ(json::parse(results_[0].rawResult)["granted_permissions"],
              (json{"public_profile", "email"}));
    EXPECT_EQ(Journal::Count({{"call", "logIn"}, {"permissions", {"public_profile", "email"}}}),
              1u);

    VornixFB::LogInFB(Keep());
    Frames(3);
    // The second login is dropped without an answer, even after three frames. The graph result
    // below therefore lands at index 1, not 2.
    EXPECT_EQ(results_.size(), 1u) << "already logged in: the callback is not called";
    EXPECT_EQ(Journal::Count({{"call", "logIn"}}), 1u);

    VornixFB::GetFacebookInfo(Keep());
    Frame();
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_EQ(json::parse(results_[1].rawResult)["name"], "Player");
    EXPECT_EQ(
        Journal::Count(
            {{"call", "graphRequest"}, {"query", "/me?fields=id,name,email"}, {"method", "GET"}}),
        1u);
}

TEST_F(FacebookOperations, TheInvitationIsFilteredOnlyForFriendsWhoPlay) {
    struct Row {
        bool onlyForFriendsWhoPlay;
        // The false row spells out json::array() because empty braces would build a null value,
        // which does not equal an empty list.
        json filters;
    };
    for (const Row& row : {Row{true, {"app_users"}}, Row{false, json::array()}}) {
        SCOPED_TRACE(row.onlyForFriendsWhoPlay);
        // Both rows run in one test, so the journal and the results are emptied before each.
        // Otherwise the second row would see two results where it asserts one.
        Journal::Clear();
        results_.clear();
        VornixFB::RecommandApp(Keep(), row.onlyForFriendsWhoPlay);
        Frame();
        EXPECT_EQ(TrackedDesign("FBRecommandToAfriend;Open"), 1u);
        EXPECT_EQ(Journal::Count({{"service", "facebook"},
                                  {"call", "appRequest"},
                                  {"message", "Here is a free gift!"},
                                  {"filters", row.filters}}),
                  1u);
        ASSERT_EQ(results_.size(), 1u);
        EXPECT_TRUE(results_[0].cancelled) << "nobody fills in the dialog locally";
    }
}

TEST_F(FacebookOperations, SharingSendsTheLinkWithoutTitleDescriptionOrPicture) {
    VornixFB::ShareOnFB(Keep(), "https://play.example/truck");
    Frame();
    auto e = Journal::Find({{"service", "facebook"}, {"call", "shareLink"}});
    ASSERT_TRUE(e);
    // Compares the whole entry, so an additional key, for instance one for a picture, fails as
    // surely as a wrong link. Title and description are present but empty.
    EXPECT_EQ(*e, (json{{"service", "facebook"},
                        {"call", "shareLink"},
                        {"link", "https://play.example/truck"},
                        {"title", ""},
                        {"description", ""}}));
    EXPECT_EQ(results_.size(), 1u);
}

TEST_F(FacebookOperations, SocialLinksOpenTheDeepLinkAndSendTheirEvent) {
    struct Row {
        std::function<void()> link;
        const char* url;
        const char* event;
    };
    for (const Row& row :
         {Row{&VornixFB::LinkToInstagram, "instagram://user?username=acct", "InstagramButton"},
          Row{&VornixFB::LinkToTwitter, "twitter://user?id=42", "TwitterButton"}}) {
        SCOPED_TRACE(row.event);
        // Cleared for each link, so the browser entry and the event counted below belong to this
        // row alone.
        Journal::Clear();
        row.link();
        EXPECT_EQ(Journal::Count({{"service", "browser"}, {"call", "open"}, {"url", row.url}}), 1u);
        EXPECT_EQ(TrackedDesign(row.event), 1u);
    }
}

TEST_F(FacebookOperations, TheShippedAccountsMakeBothDeepLinks) {
    content_->Write("resources/Kit/VornixSocial.json",
                    ReadText(ShippedContent() / "resources" / "Kit" / "VornixSocial.json"));
    // Both resets follow the write and precede the first address, so that the addresses are built
    // from the new file and not from accounts read earlier.
    Resources::Clear();
    VornixFB::Reset();
    struct Row {
        std::function<std::string()> address;
        const char* prefix;
    };
    for (const Row& row : {Row{&VornixFB::InstagramAddress, "instagram://user?username="},
                           Row{&VornixFB::TwitterAddress, "twitter://user?id="}}) {
        std::string url;
        ASSERT_NO_THROW(url = row.address());
        // With a start position of 0, rfind can only match at the very beginning, which makes this
        // a test for the prefix. The next check requires something after it, so an empty account
        // fails while the account itself may change freely.
        EXPECT_EQ(url.rfind(row.prefix, 0), 0u) << url;
        EXPECT_GT(url.size(), std::string(row.prefix).size()) << url;
    }
}

TEST_F(FacebookOperations, ABrokenAccountsAssetNamesTheFileAndField) {
    // The account is present but empty, and the Twitter field is missing altogether. The error
    // must still name the Instagram field, since that is the link being opened.
    content_->Write("resources/Kit/VornixSocial.json", R"({"instagramAccount": ""})");
    Resources::Clear();
    VornixFB::Reset();
    try {
        VornixFB::LinkToInstagram();
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test through the framework.
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("resources/Kit/VornixSocial.json"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("field \"instagramAccount\""), std::string::npos)
            << e.what();
    }
    // The error has to come before the browser is asked to open anything, so no half-built address
    // gets out.
    EXPECT_EQ(Journal::Count({{"service", "browser"}}), 0u);
}

TEST_F(FacebookOperations, ThePrintingHandlerSaysWhatCameBack) {
    struct Row {
        FacebookResult result;
        std::vector<std::string> lines;
    };
    // The rows fix the order of the checks: an error wins over the cancelled flag, which is also
    // set in the first row, and cancelled wins over the response text. Only a success prints a
    // second line, the raw response.
    const Row rows[] = {
        {{"denied", true, "{}"}, {"Error - Check log for details"}},
        {{"", true, "{}"}, {"Cancelled - Check log for details"}},
        {{"", false, ""}, {"Empty Response"}},
        {{"", false, R"({"id":"7"})"}, {"Success - Check log for details", R"({"id":"7"})"}},
    };
    for (const Row& row : rows) {
        lines_.clear();
        VornixFB::printAll(row.result);
        EXPECT_EQ(Infos(), row.lines);
    }
}

}  // namespace
}  // namespace quill::test
