// Settings, start of the service with consent, unit initialisation and its failure lines, the
// ad host, the codes and the reflected state.
#include <gtest/gtest.h>

#include <functional>

#include "AdsRig.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/TypeInfo.h"

namespace quill::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(AdsFixture, TheHostCopiesTheAndroidUnitsFromTheSettings) {
    // VornixAds' creation ran LoadAdSettings.
    EXPECT_EQ(VornixMax::interstitialAdUnitId(), "inter-1");
    EXPECT_EQ(VornixMax::interstitialAdUnitId2(), "inter-2");
    EXPECT_EQ(VornixMax::staticInterstitialAdUnitId(), "static-1");
    EXPECT_EQ(VornixMax::rewardedAdUnitId(), "rewarded-1");
    EXPECT_EQ(VornixMax::bannerAdUnitId(), "banner-1");
    EXPECT_EQ(VornixMax::leftBannerAdUnitId(), "banner-left");
    EXPECT_EQ(VornixMax::rightBannerAdUnitId(), "banner-right");
    EXPECT_EQ(VornixMax::mrecAdUnitId(), "mrec-1");
    // Only the presence of a key is asked for here; the last test of the file checks that the key
    // itself cannot be read by reflection.
    EXPECT_TRUE(VornixMax::hasSdkKey());
    VornixMax::LoadAdSettings();  // harmless again
    EXPECT_EQ(VornixMax::interstitialAdUnitId(), "inter-1");
}

// ---- starting the service ----

struct Start {
    const char* name;
    bool useMax;
    // With -1 the stored answer is not written at all, which is a different start from a stored 0,
    // though both lead to the same calls.
    int gdprAnswered;  // -1: absent
    Strings calls;
};
void PrintTo(const Start& s, std::ostream* os) {
    *os << s.name;
}

// The first consent pair is the same in every case and is sent even with mediation off. The second
// pair follows the stored answer: 1 gives true, 0 or no answer gives false. InitializeSdk comes
// last, so the service knows the consent before it starts.
const Start kStarts[] = {
    {"FirstRun",
     true,
     -1,
     {"SetHasUserConsent(true)", "SetIsAgeRestrictedUser(false)", "SetHasUserConsent(false)",
      "SetIsAgeRestrictedUser(false)", "SetSdkKey(***)", "SetUserId(<device>)", "InitializeSdk()"}},
    {"AnsweredYes",
     true,
     1,
     {"SetHasUserConsent(true)", "SetIsAgeRestrictedUser(false)", "SetHasUserConsent(true)",
      "SetIsAgeRestrictedUser(false)", "SetSdkKey(***)", "SetUserId(<device>)", "InitializeSdk()"}},
    {"PanelNotShown",
     true,
     0,
     {"SetHasUserConsent(true)", "SetIsAgeRestrictedUser(false)", "SetHasUserConsent(false)",
      "SetIsAgeRestrictedUser(false)", "SetSdkKey(***)", "SetUserId(<device>)", "InitializeSdk()"}},
    {"MediationOff", false, 1, {"SetHasUserConsent(true)", "SetIsAgeRestrictedUser(false)"}},
};

class StartMediation : public AdsFixture, public ::testing::WithParamInterface<Start> {};

TEST_P(StartMediation, PassesConsentAndStartsTheServiceWhenMediationIsOn) {
    const Start& s = GetParam();
    auto settings = KitTestContent::DefaultSettings();
    settings["useMax"] = s.useMax;
    // The fixture's host has already read the default settings, so the changed ones only count
    // once LoadAdSettings is called again below.
    content_->WriteSettings(settings);
    if (s.gdprAnswered >= 0) PlayerPrefs::SetInt("GDPRAnswered", s.gdprAnswered);
    VornixMax::LoadAdSettings();
    VornixMax::StartMediation();
    Strings expected = s.calls;
    // The device id is known only at run time, so the table holds a placeholder that is replaced
    // here before the comparison.
    for (auto& c : expected)
        if (c == "SetUserId(<device>)")
            c = "SetUserId(" + Application::deviceUniqueIdentifier() + ")";
    EXPECT_EQ(rig.service->calls, expected);
    // The call log masks the key as ***, so its real value is checked through this field. With
    // mediation off it must stay unset.
    EXPECT_EQ(rig.service->sdkKey, s.useMax ? "test-sdk-key" : "");
    EXPECT_EQ(rig.Logged("Initializing VornixAds"), s.useMax);
    // The handler for the end of initialisation is added only when the service is really started.
    EXPECT_EQ(rig.service->sdkInitialized.count(), s.useMax ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartMediation, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// One answer of the service and the consent expected from it. The stored answer is written only
// when it is 0 or more.
struct Consent {
    const char* name;
    ConsentDialogState state;
    int gdprAnswered;  // -1: absent
    bool consent;
};
void PrintTo(const Consent& c, std::ostream* os) {
    *os << c.name;
}

class SdkInitialised : public AdsFixture, public ::testing::WithParamInterface<Consent> {};

TEST_P(SdkInitialised, SetsConsentFromTheDialogStateAndTheStoredAnswer) {
    const Consent& c = GetParam();
    if (c.gdprAnswered >= 0) PlayerPrefs::SetInt("GDPRAnswered", c.gdprAnswered);
    VornixMax::StartMediation();
    VornixMax::StartMediation();  // a second start does not add a second handler
    EXPECT_EQ(rig.service->sdkInitialized.count(), 1u);
    // Drops the calls made by the two starts, so that only those made by the handler are compared.
    rig.service->calls.clear();
    // Raises the event by hand with the dialog state of the case; the handler passes on the
    // consent before Invoke returns.
    rig.service->sdkInitialized.Invoke(MediationSdkConfiguration{c.state});
    EXPECT_EQ(rig.service->calls,
              (Strings{std::string("SetHasUserConsent(") + (c.consent ? "true" : "false") + ")",
                       "SetIsAgeRestrictedUser(false)"}));
}

// With no stored answer, DoesNotApply and Unknown both give consent. Applies gives it only for a
// stored 1; no answer and 0 both refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdkInitialised,
    ::testing::Values(Consent{"DoesNotApply", ConsentDialogState::DoesNotApply, -1, true},
                      Consent{"Undetermined", ConsentDialogState::Unknown, -1, true},
                      Consent{"AppliesUnanswered", ConsentDialogState::Applies, -1, false},
                      Consent{"AppliesPanelNotShown", ConsentDialogState::Applies, 0, false},
                      Consent{"AppliesAccepted", ConsentDialogState::Applies, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- initialising the units ----

TEST_F(AdsFixture, InitializeAdsLoadsTheFullScreenUnitsAndCreatesTheViewsHidden) {
    VornixMax::InitializeAds();
    // The whole log is compared, so this also proves what is left out: the second and static
    // interstitials and the left and right banners are not touched by InitializeAds, and no view
    // is shown.
    EXPECT_EQ(
        rig.service->calls,
        (Strings{"LoadInterstitial(inter-1)", "LoadRewardedAd(rewarded-1)",
                 "CreateBanner(banner-1, TopCenter)", "SetBannerBackgroundColor(banner-1, 0 0 0 0)",
                 "SetBannerExtraParameter(banner-1, adaptive_banner, false)",
                 "CreateMRec(mrec-1, BottomLeft)"}));
    EXPECT_FALSE(VornixMax::isBannerShowing());
    EXPECT_FALSE(VornixMax::isMRecShowing());

    // Initialising again replaces the handlers rather than doubling every event.
    VornixMax::InitializeAds();
    // The full path of a request is run after the second initialisation, because a handler
    // registered twice would show up only as a second report for the same event.
    rig.Ready("inter-1");
    VornixMax::ShowInterstitial(rig.Cb("A"), "", 0);
    rig.service->interstitial.displayed.Invoke("inter-1", AdsRig::Info("inter-1"));
    EXPECT_EQ(rig.reporter->reports, Strings{"ad Show Interstitial empty"});
}

// The flag, the line it must log and the single load it must cause.
struct Selection {
    bool staticInterTest;
    const char* line;
    const char* load;
};
// There is no name field here, so the value of the switch identifies the case in failure messages.
void PrintTo(const Selection& s, std::ostream* os) {
    *os << "StaticInterTest " << s.staticInterTest;
}

class SecondOrStatic : public AdsFixture, public ::testing::WithParamInterface<Selection> {};

TEST_P(SecondOrStatic, TheSwitchLoadsExactlyOneOfTheTwoUnits) {
    rig.staticInterTest = GetParam().staticInterTest;
    VornixMax::LoadAds();
    // Comparing the whole list shows that the chosen unit is loaded and also that the other one is
    // not.
    EXPECT_EQ(rig.service->calls, Strings{GetParam().load});
    EXPECT_TRUE(rig.Logged(GetParam().line));
    if (GetParam().staticInterTest) {
        EXPECT_FALSE(VornixMax::IsStaticInterstetialAdReady());
    }
}

// Mind the direction of the switch: true loads the second interstitial and false loads the static
// one.
INSTANTIATE_TEST_SUITE_P(
    Switch, SecondOrStatic,
    ::testing::Values(Selection{true, "Loading inter2", "LoadInterstitial(inter-2)"},
                      Selection{false, "Loading static inter", "LoadInterstitial(static-1)"}));

// One initialiser with the service call that is made to raise under it. `initialise` is a plain
// function pointer, which the static functions of the wrapper fit without an object.
struct InitFailure {
    const char* name;
    const char* throwing;
    bool staticInterTest;
    void (*initialise)();
    const char* line;
};
void PrintTo(const InitFailure& f, std::ostream* os) {
    *os << f.name;
}

// LoadInterstitial and CreateBanner each appear in three rows, so the service call alone does not
// tell which unit failed. The logged line does, and each row has its own.
const InitFailure kInitFailures[] = {
    {"Interstitial", "LoadInterstitial", false, VornixMax::InitializeInterstitialAds,
     "Failed Load Interstitials : Please Check Ad Unit"},
    {"Rewarded", "LoadRewardedAd", false, VornixMax::InitializeRewardedAds,
     "Failed Load Rewarded : Please Check Ad Unit"},
    {"Banner", "CreateBanner", false, VornixMax::InitializeBannerAds,
     "Failed Create Banner : Please Check Ad Unit"},
    {"MRec", "CreateMRec", false, VornixMax::InitializeMRecAds,
     "Failed Create MREC : Please Check Ad Unit"},
    {"SecondInterstitial", "LoadInterstitial", true, VornixMax::InitializeInterstitialAds2,
     "Failed Load Interstitials2 : Please Check Ad Unit"},
    {"StaticInterstitial", "LoadInterstitial", false, VornixMax::InitializeStaticInterstitialAds,
     "Failed Load Static Interstitials : Please Check Ad Unit"},
    {"LeftBanner", "CreateBanner", false, VornixMax::InitializeLeftBannerAds,
     "Failed Create Left Banner : Please Check Ad Unit"},
    {"RightBanner", "CreateBanner", false, VornixMax::InitializeRightBannerAds,
     "Failed Create Right Banner : Please Check Ad Unit"},
};

class InitFailures : public AdsFixture, public ::testing::WithParamInterface<InitFailure> {};

// The exception has to be caught inside the initialiser. If it escaped, one bad unit would stop
// the code that initialises the others after it.
TEST_P(InitFailures, AreLoggedWithTheirLineAndTheWrapperGoesOn) {
    // Set before the initialiser runs, so that the switch agrees with the unit of the row: true
    // for the second interstitial, false for the static one.
    rig.staticInterTest = GetParam().staticInterTest;
    rig.service->throwing.insert(GetParam().throwing);
    EXPECT_NO_THROW(GetParam().initialise());
    EXPECT_TRUE(rig.Logged(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Cases, InitFailures, ::testing::ValuesIn(kInitFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, TheReadyMadeCallbacksSendTheirDesignEvents) {
    // These callbacks are called on an object, unlike the static calls used elsewhere in these
    // tests.
    VornixMax max;
    max.InterstitialCallbackFunc("success", "a", 1);
    max.InterstitialCallbackFunc2("fail", "b", 2);
    max.StaticInterstitialCallbackFunc("success", "", 0);
    // The status and the arguments leave no trace in the events: "success" and "fail" give the
    // same line. The space at the end of each string is part of the comparison.
    EXPECT_EQ(rig.reporter->reports,
              (Strings{"design InterstitialComplete ", "design InterstitialComplete ",
                       "design Static_Interstitial_Complete "}));
}

// ---- the ad host ----

TEST_F(AdsFixture, ASecondAdHostDestroysItselfAndTheFirstSurvivesSceneLoads) {
    VornixAds* first = VornixAds::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first, host_->GetComponent<VornixAds>());
    GameObject* other = GameObject::Create("Vornix2");
    other->AddComponent<VornixAds>();
    // The copy is looked up only after a frame has run, which gives its self-destruction time to
    // take effect. Only the component goes; its game object stays and can still be asked.
    Frame();
    EXPECT_EQ(other->GetComponent<VornixAds>(), nullptr) << "the copy destroyed itself";
    EXPECT_EQ(VornixAds::Instance(), first);

    // The new scene holds no host, so an instance found after the load can only be the one that
    // was carried over.
    content_->Write("scenes/Next.json", R"({"objects": [{"name": "Thing"}]})");
    SceneManager::LoadSceneNow("Next");
    ASSERT_NE(VornixAds::Instance(), nullptr) << "the host survives the load";
    EXPECT_EQ(VornixAds::Instance()->gameObject()->name, "Vornix");

    // Once the only host is gone the instance must be null and not a stale pointer, or the next
    // host would take itself for a copy and destroy itself.
    Destroy(host_);
    Frame();
    EXPECT_EQ(VornixAds::Instance(), nullptr);
    GameObject* again = GameObject::Create("Vornix3");
    again->AddComponent<VornixAds>();
    // Checked without running a frame: a host becomes the instance as soon as it is added.
    EXPECT_EQ(VornixAds::Instance(), again->GetComponent<VornixAds>());
}

TEST_F(AdsFixture, AScenePlacingTwoHostsKeepsOne) {
    // The fixture's own host has to go first. Otherwise it would remain the instance and both
    // hosts of the scene would be copies.
    Destroy(host_);
    Frame();
    content_->Write("scenes/Kit.json", R"({"objects": [
        {"name": "KitA", "components": [{"type": "VornixAds"}]},
        {"name": "KitB", "components": [{"type": "VornixAds"}]}]})");
    SceneManager::LoadSceneNow("Kit");
    Frame();
    auto hosts = FindObjectsOfType<VornixAds>(true);
    ASSERT_EQ(hosts.size(), 1u);
    // The test does not say which of the two survives, only that the survivor is the one
    // Instance() returns.
    EXPECT_EQ(hosts[0], VornixAds::Instance());
}

// ---- codes and reflected state ----

TEST(AdCodes, KeepTheirNamesAndNumbers) {
    // The position in the array is the expected number, so the order of the rows matters:
    // RewardReceived stands at index 4 and must have the value 4.
    const std::pair<AdAction, const char*> actions[] = {
        {AdAction::Undefined, "Undefined"},
        {AdAction::Clicked, "Clicked"},
        {AdAction::Show, "Show"},
        {AdAction::FailedShow, "FailedShow"},
        {AdAction::RewardReceived, "RewardReceived"},
        {AdAction::Request, "Request"},
        {AdAction::Loaded, "Loaded"}};
    const std::pair<AdType, const char*> types[] = {{AdType::Undefined, "Undefined"},
                                                    {AdType::Video, "Video"},
                                                    {AdType::RewardedVideo, "RewardedVideo"},
                                                    {AdType::Playable, "Playable"},
                                                    {AdType::Interstitial, "Interstitial"},
                                                    {AdType::OfferWall, "OfferWall"},
                                                    {AdType::Banner, "Banner"}};
    // Both tables have seven rows, which lets one loop check number, name and the way back from
    // the name. A new code needs a new row and a higher bound here.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(int(actions[i].first), i);
        EXPECT_STREQ(AdActionName(actions[i].first), actions[i].second);
        EXPECT_EQ(AdActionFromName(actions[i].second), actions[i].first);
        EXPECT_EQ(int(types[i].first), i);
        EXPECT_STREQ(AdTypeName(types[i].first), types[i].second);
        EXPECT_EQ(AdTypeFromName(types[i].second), types[i].first);
    }
    // Names are matched with their case, so "show" is not Show. An unknown name gives no value at
    // all, which keeps it apart from the real code Undefined.
    EXPECT_EQ(AdActionFromName("show"), std::nullopt);
    EXPECT_EQ(AdTypeFromName("MREC"), std::nullopt);
}

TEST_F(AdsFixture, TheStaticStateReadsByItsDeclaredNamesAndCannotBeWritten) {
    const TypeInfo* t = TypeRegistry::Find("VornixMax");
    ASSERT_NE(t, nullptr);
    const FieldInfo* showing = t->FindField("_isBannerShowing");
    const FieldInfo* unit = t->FindField("_rewardedAdUnitId");
    // Stops the test here if a field is missing, since both pointers are dereferenced below.
    ASSERT_TRUE(showing && unit);
    EXPECT_TRUE(showing->isStatic && showing->readOnly);
    EXPECT_EQ(t->FindField("_maxSdkKey"), nullptr) << "the key is not for reading";
    // The fields are static, so they are read without an object, hence the null argument.
    EXPECT_FALSE(showing->get(nullptr).b);
    VornixMax::InitializeBannerAds();
    VornixMax::ShowBannerAd();
    // The service reports the load by hand, after the banner was created and asked for; the flag
    // is then read as true.
    rig.service->banner.loaded.Invoke("banner-1", AdsRig::Info("banner-1"));
    // Read through the same FieldInfo as before, which shows that it gives the current value and
    // not a copy taken at registration.
    EXPECT_TRUE(showing->get(nullptr).b);
    EXPECT_EQ(unit->get(nullptr).s, "rewarded-1");
    // A write is refused with an exception instead of being ignored, so a caller cannot mistake it
    // for a success.
    EXPECT_THROW(showing->set(nullptr, Value::Bool(false)), std::invalid_argument);
}

}  // namespace
}  // namespace quill::test
