// The kit's bootstrap in a first scene of its own: consent, tracking start-up, the fetch and
// the switches reaching the game's ad gateway, over the scripted mediation service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigTest.h"
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ads/ConfigManager.h"
#include "kit/ads/VornixAds.h"
#include "kit/ads/VornixMax.h"
#include "kit/analytics/GPDRpanelManager.h"
#include "kit/analytics/RemoteConfigHelpers.h"
#include "kit/analytics/VornixAnalyticsAdReporter.h"
#include "kit/analytics/VornixGdpr.h"
#include "kit/analytics/VornixManager.h"
#include "kit/analytics/VornixRemoteConfig.h"
#include "services/Services.h"
#include "services/gameanalytics/GameAnalytics.h"
#include "services/mediation/MediationSdkConfiguration.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/ScriptedMediationService.h"

namespace quill::test {
namespace {

using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// Adds a scripted mediation service to ConfigTest's world. The tests build the scene with Scene(),
// then either run frames so that start-up happens by itself, or call one step of the bootstrap
// directly, and read the outcome from the service's recorded calls, the preferences, the log and
// the gateway's fields.
class Bootstrap : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // ConfigTest::SetUp ends with NewRun, which has already registered the switches' defaults.
        // They are dropped here so that defaults found later can only come from the scene; the
        // test without GameAnalytics relies on the dictionary being empty.
        RemoteConfigHelpers::Reset();  // the scene's VornixRemoteConfig initialises it
        service_ = std::make_shared<ScriptedMediationService>();
        MediationService::Install(service_);
        VornixMax::Reset();
    }

    // The first scene: the gateway, the analytics object, the kit's ad host, then the
    // bootstrap with the remote-config facade. Returns the bootstrap.
    VornixManager* Scene(bool withGameAnalytics = true) {
        // Owned by the world. The raw pointer is for reading and presetting fields, and is no
        // longer valid once a test destroys the object.
        gateway_ = GameObject::Create("AdGateway")->AddComponent<ConfigManager>();
        if (withGameAnalytics) GameObject::Create("GameAnalytics")->AddComponent<GameAnalytics>();
        GameObject::Create("VornixAds")->AddComponent<VornixAds>();
        GameObject* kit = GameObject::Create("VornixManager");
        kit->AddComponent<VornixRemoteConfig>();
        auto* manager = kit->AddComponent<VornixManager>();
        // Set here again because SetUp reset the helpers after NewRun had set both. No frame has
        // run yet, so they are in place before the bootstrap's Start can fetch.
        RemoteConfigHelpers::client = http_.get();
        RemoteConfigHelpers::clock = [] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(kNow));
        };
        // Returned before the first frame, so a test can still change the settings, the gateway's
        // fields or the scene itself before Start sees them.
        return manager;
    }
    // Frames until the fetch's completion has run (its interstitial load, or its error).
    bool UntilFetched() {
        // The text is the common beginning of "Fetch OK" and "Fetch KO", so true means that the
        // fetch has ended, not that it succeeded. False means TickUntil gave up.
        return TickUntil([&] { return Logged("[Remote Config] Fetch") > 0; });
    }
    // Gives work that follows the fetch's log line a few frames to finish, and gives an unwanted
    // second call the chance to show before a test counts calls.
    void Settle() {
        for (int i = 0; i < 5; ++i) World::Get().Tick(1.0 / 60);
    }
    // Keeps the calls in the order made, arguments included, so comparing with kYes or kNo checks
    // order and number as well as values. A repeated call would fail the comparison.
    Strings Consent() const {
        Strings out;
        for (const auto& c : service_->calls)
            if (c.starts_with("SetHasUserConsent") || c.starts_with("SetIsAgeRestrictedUser") ||
                c.starts_with("SetDoNotSell"))
                out.push_back(c);
        return out;
    }
    // Tells a missing key from a stored 0. The difference matters: "NeedGDPR" at 0 is a settled
    // answer, while no key means that the question is still open.
    static std::optional<int> Pref(const char* key) {
        if (!PlayerPrefs::HasKey(key)) return std::nullopt;
        return PlayerPrefs::GetInt(key);
    }

    std::shared_ptr<ScriptedMediationService> service_;
    ConfigManager* gateway_ = nullptr;
};

// One launch: what it finds, what the service reports, and what the decision must leave behind. An
// empty optional means that the key is absent, an empty consent list that no consent call is made.
struct ConsentCase {
    const char* name;
    std::optional<int> needBefore;  // "NeedGDPR" as the launch finds it
    ConsentDialogState state;
    // Goes into settings.useOrbwellGdpr: whether the kit's own panel asks the player where consent
    // applies.
    bool orbwellPanel;
    std::optional<int> needAfter, answeredAfter;
    Strings consent;  // the consent calls of the decision
    bool adsStarted;
    bool panelAsked;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name on
// failure instead of the bytes of the struct.
void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

const Strings kYes = {"SetHasUserConsent(true)", "SetIsAgeRestrictedUser(false)",
                      "SetDoNotSell(false)"};
// "Do not sell" is the opposite of the consent value, while the age flag is false in both lists.
const Strings kNo = {"SetHasUserConsent(false)", "SetIsAgeRestrictedUser(false)",
                     "SetDoNotSell(true)"};

// The last two rows pair a stored key with the opposite report, 0 with Applies and 1 with
// DoesNotApply. The key must win: it stays as it was, no consent call is made and the ads start.
// In the Undetermined row the ads start with consent given, but no key is stored, so nothing is
// settled for later launches.
const ConsentCase kConsent[] = {
    {"DoesNotApply", {}, ConsentDialogState::DoesNotApply, true, 0, {}, kYes, true, false},
    {"Undetermined", {}, ConsentDialogState::Unknown, true, {}, {}, kYes, true, false},
    {"AppliesWithoutThePanel", {}, ConsentDialogState::Applies, false, 1, 0, kNo, false, false},
    {"AppliesWithThePanel", {}, ConsentDialogState::Applies, true, {}, {}, {}, false, true},
    {"SettledEarlierConsentDoesNotApply",
     0,
     ConsentDialogState::Applies,
     true,
     0,
     {},
     {},
     true,
     false},
    {"SettledEarlierConsentApplies",
     1,
     ConsentDialogState::DoesNotApply,
     false,
     1,
     {},
     {},
     true,
     false},
};

class ConsentDecision : public Bootstrap, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentDecision, KeysConsentAndAdUnits) {
    const ConsentCase& c = GetParam();
    // SetUp has deleted all preferences, so a row without a value really starts with the key
    // absent.
    if (c.needBefore) PlayerPrefs::SetInt("NeedGDPR", *c.needBefore);
    VornixManager* manager = Scene();
    // No frame runs in this test, so the settings are put in by hand and the callback is called
    // directly. The row's panel switch must be set before the callback, which decides by it.
    manager->settings = VornixSettings::Load();
    manager->settings.useOrbwellGdpr = c.orbwellPanel;
    // Drops whatever building the scene may have called, so that the lists and counts below belong
    // to the decision alone.
    service_->calls.clear();
    manager->MaxIniCallback(MediationSdkConfiguration{c.state});
    EXPECT_EQ(Logged("OnSdkInitializedEvent Max"), 1u);
    EXPECT_EQ(Pref("NeedGDPR"), c.needAfter);
    EXPECT_EQ(Pref("GDPRAnswered"), c.answeredAfter);
    EXPECT_EQ(Consent(), c.consent);
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-1)"), c.adsStarted ? 1u : 0u);
    EXPECT_EQ(service_->Count("LoadRewardedAd(rewarded-1)"), c.adsStarted ? 1u : 0u);
    EXPECT_EQ(Logged("Show Orbwell user consent dialog"), c.panelAsked ? 1u : 0u);
}

// The name becomes the last part of the test's name, as in
// States/ConsentDecision.KeysConsentAndAdUnits/DoesNotApply. GoogleTest accepts only letters,
// digits and underscores there and wants each name once, so new rows need names of that form.
INSTANTIATE_TEST_SUITE_P(States, ConsentDecision, ::testing::ValuesIn(kConsent),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the real template rather than a made-up one, so a template that no longer fits the panel's
// code fails here.
TEST_F(Bootstrap, TheShippedPanelIsShownAndConfirmingItStartsTheAds) {
    // The shipped template, in this test's content folder.
    std::ifstream shipped(std::filesystem::path(QUILL_TEST_DIR) /
                          "../content/resources/Kit/VornixGdpr.json");
    std::stringstream text;
    text << shipped.rdbuf();
    // Must come before the load: Resources::Load is given the path without "resources/" and
    // without the extension.
    content_->Write("resources/Kit/VornixGdpr.json", text.str());
    GameObject* tpl = Resources::Load("Kit/VornixGdpr");
    ASSERT_NE(tpl, nullptr);
    // The panel has to be in the world before the decision, which otherwise logs that there is no
    // consent panel.
    Instantiate(tpl);
    VornixManager* manager = Scene();
    manager->settings = VornixSettings::Load();
    manager->settings.useOrbwellGdpr = true;
    service_->calls.clear();
    manager->MaxIniCallback(MediationSdkConfiguration{ConsentDialogState::Applies});
    ASSERT_NE(VornixGdpr::instance(), nullptr);
    ASSERT_TRUE(VornixGdpr::instance()->GDPRpanel->activeSelf());
    GPDRpanelManager* panel = GPDRpanelManager::instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-1)"), 0u) << "not before the player accepts";
    // While the panel is open nothing is stored, so the question is still open if the player
    // leaves without answering.
    EXPECT_FALSE(Pref("NeedGDPR").has_value());

    panel->ValidateGDPR();
    EXPECT_EQ(Pref("NeedGDPR"), 1);
    EXPECT_EQ(Pref("GDPRAnswered"), 1);
    // The calls were cleared before the callback, so exactly these three also means that merely
    // showing the panel sent no consent.
    EXPECT_EQ(Consent(), kYes);
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-1)"), 1u);
}

// The settings and the report are those of the panel test, but no template is instantiated. The
// decision must log the problem once and keep the ads waiting rather than assume consent.
TEST_F(Bootstrap, WithoutAPanelInTheSceneConsentCannotBeGivenAndTheAdsWait) {
    VornixManager* manager = Scene();
    manager->settings = VornixSettings::Load();
    manager->settings.useOrbwellGdpr = true;
    manager->MaxIniCallback(MediationSdkConfiguration{ConsentDialogState::Applies});
    EXPECT_EQ(Logged("no consent panel (VornixGdpr) in the first scene"), 1u) << AllLogs();
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-1)"), 0u);
}

// Calls the acceptance step without a panel. It ends as ValidateGDPR does in the panel test.
// Compare the AppliesWithoutThePanel row, which also stores "NeedGDPR" 1 but "GDPRAnswered" 0,
// refuses consent and starts no ads.
TEST_F(Bootstrap, AcceptingThePanelStartsTheAdsAndSettlesTheQuestion) {
    VornixManager* manager = Scene();
    service_->calls.clear();
    manager->EndGDPR();
    EXPECT_EQ(Pref("NeedGDPR"), 1);
    EXPECT_EQ(Pref("GDPRAnswered"), 1);
    EXPECT_EQ(Consent(), kYes);
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-1)"), 1u);
}

// With an app token in the asset the bootstrap starts the attribution service, and the "IDs"
// event (with the social start and the fetch after it) waits for the device's id there.
TEST_F(Bootstrap, TheAttributionServiceStartsAndTheIdsEventWaitsForItsDeviceId) {
    nlohmann::json settings = KitTestContent::DefaultSettings();
    settings["publisherApiSecret"] = kSecret;
    // The new content replaces the one from SetUp, so the secret and the port have to be given
    // again; the server itself keeps running.
    settings["publisherApiPort"] = server_->port();
    settings["adjustAppToken"] = "apptoken1234";
    // Destroyed before the new one is built. A plain assignment would build the new content first
    // and destroy the old one after it, so anything the old one undoes on its way out would hit
    // the new one.
    content_.reset();
    content_ = std::make_unique<KitTestContent>(settings);
    server_->Answer(200, "[]");
    Scene();
    World::Get().Tick(1.0 / 60);  // Start
    EXPECT_TRUE(Services::Adjust().IsInitialized());
    // One frame is enough to start the service but not to have its id. This check and the next
    // must come before further frames, or they could no longer show that the event waits.
    EXPECT_FALSE(ga_->log.Find({{"call", "design"}, {"eventId", "IDs"}}).has_value())
        << "sent before the service named the device";
    EXPECT_EQ(Logged("Initialize FaceBook"), 0u);
    ASSERT_TRUE(TickUntil([&] {
        return ga_->log.Find({{"call", "design"}, {"eventId", "IDs"}}).has_value();
    }));
    const auto ids = ga_->log.Find({{"call", "design"}, {"eventId", "IDs"}});
    // The conversion to a string throws if the field is missing or of another kind, so the test
    // fails rather than comparing something else.
    const std::string adid = (*ids)["customFields"]["AdjustID"];
    EXPECT_FALSE(adid.empty());
    EXPECT_EQ(adid, Services::Adjust().GetAdid());
    EXPECT_EQ(Logged("Initialize FaceBook"), 1u) << "the social service starts after the ids";
    EXPECT_TRUE(UntilFetched()) << AllLogs();
}

TEST_F(Bootstrap, StartUpReportsTheIdsFetchesAndCopiesTheSwitchesIntoTheGateway) {
    // The two raw strings join into one JSON text. "ShowSecondInter" is left out on purpose, so
    // that its default can be seen next to the fetched values.
    server_->Answer(200, R"([{"type":"CONFIG","name":"pacing","params":{"TimeToShowInter":30,)"
                         R"("StaticInterTest":1,"ShowFirstInter":0,"ShowAdLoadingPanel":1}}])");
    Scene();
    World::Get().Tick(1.0 / 60);  // Start
    EXPECT_EQ(service_->Count("InitializeSdk("), 1u) << "useMax starts the service";
    // Without an app token there is no id to wait for, so the event is already out after the first
    // frame, unlike in the attribution test.
    const auto ids = ga_->log.Find({{"call", "design"}, {"eventId", "IDs"}});
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ((*ids)["customFields"]["AdjustID"], Services::Adjust().GetAdid());
    EXPECT_EQ((*ids)["customFields"]["MaxID"], Application::deviceUniqueIdentifier());
    EXPECT_EQ((*ids)["value"], 0.0);
    EXPECT_EQ(Logged("Initialize FaceBook"), 1u) << "the social service starts after the ids";

    ASSERT_TRUE(UntilFetched()) << AllLogs();
    Settle();
    // The server sends plain numbers: 30 becomes the float field, and 1 and 0 become true and
    // false in the switches.
    EXPECT_EQ(gateway_->TimeToShowInter, 30.0f);
    EXPECT_TRUE(gateway_->StaticInterTest);
    EXPECT_FALSE(gateway_->ShowFirstInter);
    EXPECT_TRUE(gateway_->ShowAdLoadingPanel);
    EXPECT_TRUE(gateway_->ShowSecondInter) << "the default, 1";
    EXPECT_FALSE(gateway_->ShowInter()) << "the counter started at the scene's 0, now short of 30";
    // With StaticInterTest at 1 the fetch's completion loads inter-2. The test with the server
    // down has the switch at 0 and gets static-1 instead. One of the two is loaded, not both.
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-2)"), 1u);
    EXPECT_EQ(service_->Count("LoadInterstitial(static-1)"), 0u);
    EXPECT_EQ(Logged("Loading inter2"), 1u);

    // The service reports its start afterwards: the consent decision, then the ad units.
    service_->sdkInitialized.Invoke(MediationSdkConfiguration{ConsentDialogState::DoesNotApply});
    EXPECT_EQ(Logged("OnSdkInitializedEvent Max"), 1u);
    // The report says that consent does not apply, so 0 is stored and inter-1 loads at once, as in
    // the DoesNotApply row. Here the callback is reached through the event the bootstrap
    // subscribed to.
    EXPECT_EQ(Pref("NeedGDPR"), 0);
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-1)"), 1u);
}

TEST_F(Bootstrap, WithTheServerDownTheDefaultsReachTheGatewayAndTheStaticUnitLoads) {
    server_->Answer(503, "");
    Scene();
    // Both presets differ from the defaults, 0 and true. Without them the checks below would pass
    // even if nothing were copied.
    gateway_->TimeToShowInter = 12;  // an inspector value the defaults replace
    gateway_->ShowFirstInter = false;
    ASSERT_TRUE(UntilFetched()) << AllLogs();
    Settle();
    // A failed fetch still runs the completion, which is why the gateway is filled and a unit
    // loads after a KO.
    EXPECT_EQ(Logged("[Remote Config] Fetch KO"), 1u);
    EXPECT_EQ(gateway_->TimeToShowInter, 0.0f);
    EXPECT_TRUE(gateway_->ShowFirstInter);
    EXPECT_FALSE(gateway_->StaticInterTest);
    EXPECT_EQ(service_->Count("LoadInterstitial(static-1)"), 1u);
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-2)"), 0u);
}

// The copy goes key by key and undoes nothing. The first three switches arrive as 1, 0 and 0, the
// text "no" ends the copy at the fourth, and the 0 and the 30 behind it never reach the gateway.
// The interstitial load comes after the copy, so it is skipped too.
TEST_F(Bootstrap, ANonNumberStopsTheCopyAtThatKeyAndNoInterstitialLoads) {
    // In copy order: ShowAdLoadingPanel, ShowFirstInter, ShowAdOnPause, ShowSecondInter, ...
    server_->Answer(200, R"([{"type":"CONFIG","name":"c","params":{"ShowAdLoadingPanel":1,)"
                         R"("ShowFirstInter":0,"ShowAdOnPause":0,"ShowSecondInter":"no",)"
                         R"("ShowLeftRightBanner":0,"TimeToShowInter":30}}])");
    Scene();
    ASSERT_TRUE(UntilFetched()) << AllLogs();
    Settle();
    EXPECT_TRUE(gateway_->ShowAdLoadingPanel);
    EXPECT_FALSE(gateway_->ShowFirstInter);
    EXPECT_FALSE(gateway_->ShowAdOnPause);
    EXPECT_TRUE(gateway_->ShowSecondInter) << "the bad key keeps its value";
    EXPECT_TRUE(gateway_->ShowLeftRightBanner) << "and so do the keys after it";
    EXPECT_EQ(gateway_->TimeToShowInter, 0.0f);
    EXPECT_EQ(Logged("remote value \"ShowSecondInter\" is not a number"), 1u) << AllLogs();
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-2)"), 0u);
    EXPECT_EQ(service_->Count("LoadInterstitial(static-1)"), 0u);
}

TEST_F(Bootstrap, WithoutMaxTheServiceNeverStartsButTheFetchStillLoadsItsUnit) {
    RunSettings::Set("useMax", false);
    // Unloaded after the switch is set, so that settings loaded earlier without it are not used
    // again.
    VornixSettings::Unload();
    Scene();
    ASSERT_TRUE(UntilFetched()) << AllLogs();
    Settle();
    EXPECT_EQ(service_->Count("InitializeSdk("), 0u);
    EXPECT_EQ(service_->sdkInitialized.count(), 0u) << "nobody listens for a start";
    // The server still gives its initial answer, 200 with an empty list, so the defaults apply and
    // StaticInterTest is 0. Hence static-1; inter-1 belongs to the consent decision, which never
    // comes.
    EXPECT_EQ(service_->Count("LoadInterstitial(static-1)"), 1u);
    EXPECT_EQ(service_->Count("LoadInterstitial(inter-1)"), 0u);
}

TEST_F(Bootstrap, WithoutTheGameAnalyticsObjectNothingAfterItRuns) {
    Scene(/*withGameAnalytics=*/false);
    // No fetch will ever end here, so waiting with UntilFetched would only run into its time
    // limit. A few frames cover Start.
    Settle();
    EXPECT_EQ(Logged("It seems like you haven't instantiated GameAnalytics GameObject"), 1u)
        << AllLogs();
    EXPECT_FALSE(ga_->log.Find({{"call", "design"}, {"eventId", "IDs"}}).has_value());
    EXPECT_TRUE(server_->Received().empty()) << "no fetch";
    EXPECT_TRUE(RemoteConfigHelpers::GetValuesDictionary().empty()) << "no defaults registered";
}

TEST_F(Bootstrap, ASecondBootstrapDestroysItselfAndFetchesNothing) {
    VornixManager* first = Scene();
    // Held by a Ref, which reads as null once the object is destroyed; a raw pointer would dangle
    // and could not be checked.
    Ref<VornixManager> second = GameObject::Create("Copy")->AddComponent<VornixManager>();
    ASSERT_TRUE(UntilFetched()) << AllLogs();
    Settle();
    EXPECT_EQ(VornixManager::_instance.get(), first);
    EXPECT_EQ(second.get(), nullptr);
    // One request for two bootstraps: the copy must be gone before it gets as far as fetching.
    EXPECT_EQ(server_->Received().size(), 1u);
    EXPECT_EQ(service_->Count("InitializeSdk("), 1u);
}

TEST_F(Bootstrap, WithoutALiveGatewayTheCopyStopsWithAnError) {
    Scene();
    // Destroyed before the first frame, so the copy finds no gateway at all. From here on gateway_
    // must not be read.
    Destroy(gateway_->gameObject());
    ASSERT_TRUE(UntilFetched()) << AllLogs();
    Settle();
    // The message names the first key in copy order and appears once, so the copy stops there
    // instead of failing again for each key.
    EXPECT_EQ(Logged("no ad gateway (ConfigManager) to copy \"ShowAdLoadingPanel\" into"), 1u)
        << AllLogs();
    EXPECT_EQ(service_->Count("LoadInterstitial(static-1)"), 0u);
}

}  // namespace
}  // namespace quill::test
