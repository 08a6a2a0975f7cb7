// The gateway's routing by switch, its loading panel, what restarts the interval, rewarded
// requests, the single-instance rules and what it shows to content and scenarios.
#include "GameAdsTest.h"
#include "engine/script/TypeInfo.h"
#include "game/ads/AdManager.h"

namespace quill::test {
namespace {

// ---- routing ----

enum class Unit { Main, Second, Static };
// The gateway should ask about one unit only, so a row in which `loaded` and `expectedUnit` differ
// proves that it does not fall back on another unit that happens to be ready.
struct RouteCase {
    const char* name;
    bool staticRequest;    // ShowStaticInterstitial, else ShowInterstitial
    bool staticInterTest;  // the remote switch
    Unit loaded;           // the one unit the service has ready
    Unit expectedUnit;     // the unit the request is judged by
    const char* logPrefix;
};
// googletest finds this overload by argument type and prints the row's name in failure messages,
// where it would otherwise dump the struct's bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

std::string IdOf(Unit u) {
    switch (u) {
        case Unit::Main:
            return VornixMax::interstitialAdUnitId();
        case Unit::Second:
            return VornixMax::interstitialAdUnitId2();
        case Unit::Static:
            return VornixMax::staticInterstitialAdUnitId();
    }
    // Reached only by a value outside the enum; it keeps every path returning a string.
    return "";
}

class Routing : public GameAdsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, TheSwitchPicksTheUnitAndItsReadiness) {
    const RouteCase& c = GetParam();
    // `TimeToShowInter` stays at its default 0, and so does `Count`, so pacing lets the request
    // through and only the switch and readiness decide the result.
    ConfigManager* gateway =
        MakeGateway([&](ConfigManager& g) { g.StaticInterTest = c.staticInterTest; });
    Ready(IdOf(c.loaded));
    c.staticRequest ? gateway->ShowStaticInterstitial() : gateway->ShowInterstitial();

    // Traced for "regular_not_on_second": Second is ready but Main is expected, so `shows` is
    // false, the log must read "is inter Ad Ready False" and the list of show calls must be empty.
    const bool shows = c.loaded == c.expectedUnit;
    EXPECT_TRUE(Logged(std::string(c.logPrefix) + (shows ? "True" : "False")));
    // Comparing the whole list, not just looking for one call, also fails the test when a second
    // unit is shown besides the expected one.
    EXPECT_EQ(service->CallsOf("ShowInterstitial("),
              shows ? Strings{Call("ShowInterstitial", IdOf(c.expectedUnit))} : Strings{});
}

// A regular request goes by Main whatever the switch says. A static request goes by Second with
// the switch on and by Static with it off, even when the other one is ready. The row names become
// part of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, Routing,
    ::testing::Values(RouteCase{"regular_main_loaded", false, false, Unit::Main, Unit::Main,
                                "is inter Ad Ready "},
                      RouteCase{"regular_ignores_static_test", false, true, Unit::Main, Unit::Main,
                                "is inter Ad Ready "},
                      RouteCase{"regular_not_on_second", false, true, Unit::Second, Unit::Main,
                                "is inter Ad Ready "},
                      RouteCase{"static_test_on_second_loaded", true, true, Unit::Second,
                                Unit::Second, "is inter2 Ad Ready "},
                      RouteCase{"static_test_on_static_loaded", true, true, Unit::Static,
                                Unit::Second, "is inter2 Ad Ready "},
                      RouteCase{"static_test_off_static_loaded", true, false, Unit::Static,
                                Unit::Static, "is static inter Ad Ready "},
                      RouteCase{"static_test_off_second_loaded", true, false, Unit::Second,
                                Unit::Static, "is static inter Ad Ready "},
                      RouteCase{"static_test_off_main_loaded", true, false, Unit::Main,
                                Unit::Static, "is static inter Ad Ready "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAdsTest, TheWrapperLoadsOnlyTheUnitStaticInterTestSelects) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "StaticInterTest on" : "StaticInterTest off");
        // The first gateway keeps the instance and outlives its scene, so the second pass needs an
        // empty world for its own gateway to be the one in force.
        World::Get().Reset();
        GameObject::Create("Vornix")->AddComponent<VornixAds>();
        // Drops whatever was recorded while the wrapper's component was being added, so the check
        // below sees only the two initialisers.
        service->calls.clear();
        // Written after the gateway exists, so the initialisers must read the switch when they are
        // called and not a copy taken earlier.
        MakeGateway()->StaticInterTest = on;  // as the fetch writes it
        // Both initialisers run in both passes, and the one that does not match the switch must do
        // nothing: off leaves a single load of the static unit, on a single load of the second.
        VornixMax::InitializeInterstitialAds2();
        VornixMax::InitializeStaticInterstitialAds();
        EXPECT_EQ(service->CallsOf("LoadInterstitial("),
                  Strings{Call("LoadInterstitial", on ? secondId() : staticId())});
    }
}

TEST_F(GameAdsTest, NoRequestWhilePacingHoldsReachesTheWrapper) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.TimeToShowInter = 30; });
    // Puts `Count` at 0, below the interval of 30, so every request that follows is held.
    gateway->EarnReward();
    service->calls.clear();
    gateway->ShowInterstitial();
    gateway->ShowStaticInterstitial();
    // Flipping the switch sends the last request down the other static route, so all three routes
    // are tried under pacing.
    gateway->StaticInterTest = true;
    gateway->ShowStaticInterstitial();
    EXPECT_EQ(service->calls, Strings{}) << "readiness is asked only once pacing passed";
}

// The screens test their own switches; the gateway serves whatever reaches it.
TEST_F(GameAdsTest, TheScreensSwitchesDoNotGateTheGateway) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) {
        g.ShowSecondInter = g.ShowFirstInter = g.ShowAdOnPause = g.ShowAdOnExit = false;
        g.ShowLeftRightBanner = g.ShowNewRvButton = g.HideBanner = false;
    });
    // Two units are ready at once, and the interval stays 0 so that pacing cannot hold the second
    // request.
    Ready(mainId());
    Ready(staticId());
    gateway->ShowStaticInterstitial();
    // Answers the first request before the next one is made, so the two do not overlap.
    Displayed(staticId());
    gateway->ShowInterstitial();
    EXPECT_EQ(service->CallsOf("ShowInterstitial("),
              (Strings{Call("ShowInterstitial", staticId()), Call("ShowInterstitial", mainId())}));
}

// ---- loading panel and the end of an interstitial ----

enum class Outcome { Displayed, DisplayFailed, LoadFailed };
// The rows with the panel switched off show that restarting the interval does not depend on the
// panel having been raised.
struct OutcomeCase {
    const char* name;
    Outcome outcome;
    bool panelSwitch;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class Ending : public GameAdsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Ending, ThePanelCoversTheRequestAndAnyOutcomeRestartsTheInterval) {
    const OutcomeCase& c = GetParam();
    // With an interval of 30 the counter starts at 30, so the first request passes; after the
    // answer it is 0 and the same call is held.
    ConfigManager* gateway = MakeGateway([&](ConfigManager& g) {
        g.TimeToShowInter = 30;
        g.ShowAdLoadingPanel = c.panelSwitch;
    });
    Ready(mainId());
    gateway->ShowInterstitial();
    EXPECT_TRUE(Logged(std::string("show ad load panel ") + (c.panelSwitch ? "True" : "False")));
    EXPECT_EQ(panel->activeSelf(), c.panelSwitch) << "up between the request and the answer";
    // Lets frames pass with no answer from the service; the panel must stay as it was, since only
    // an answer takes it down.
    Frames(30);
    EXPECT_EQ(panel->activeSelf(), c.panelSwitch) << "the gateway keeps no timeout of its own";

    // With the panel switched off, the request itself has already logged "show ad load panel
    // False". Without this clear the count of one below would include that line.
    lines.clear();
    switch (c.outcome) {
        case Outcome::Displayed:
            Displayed(mainId());
            break;
        case Outcome::DisplayFailed:
            DisplayFailed(mainId());
            break;
        case Outcome::LoadFailed:
            LoadFailed(mainId());
            break;
    }
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Count("show ad load panel False"), 1u);
    EXPECT_EQ(gateway->Count, 0);

    // The unit was made ready and `Count` is 0 of 30, so this request must stop at pacing: the
    // service still has only the one earlier show call, and the panel stays down.
    gateway->ShowInterstitial();
    EXPECT_EQ(service->Count("ShowInterstitial("), 1u) << "the next interval starts now";
    EXPECT_FALSE(panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Ending,
    ::testing::Values(OutcomeCase{"displayed", Outcome::Displayed, true},
                      OutcomeCase{"display_failed", Outcome::DisplayFailed, true},
                      OutcomeCase{"load_failed_while_pending", Outcome::LoadFailed, true},
                      OutcomeCase{"displayed_panel_off", Outcome::Displayed, false},
                      OutcomeCase{"display_failed_panel_off", Outcome::DisplayFailed, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAdsTest, ARequestWithNoAdLoadedNeitherRaisesThePanelNorResetsTheCounter) {
    // No unit is made ready here. `Count` staying at 30 matters because a request that showed
    // nothing must not cost the player's next one a full interval.
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) {
        g.TimeToShowInter = 30;
        g.ShowAdLoadingPanel = true;
    });
    gateway->ShowInterstitial();
    gateway->ShowStaticInterstitial();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Logged("show ad load panel True"));
    EXPECT_EQ(gateway->Count, 30);
    EXPECT_EQ(service->Count("ShowInterstitial("), 0u);
}

TEST_F(GameAdsTest, ARequestWhileAnAdOpensIsJudgedAgainAndOneAnswerEndsBoth) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.ShowAdLoadingPanel = true; });
    Ready(mainId());
    gateway->ShowInterstitial();
    // Made before the service has answered the first. The interval is 0, so pacing does not stop
    // it and it reaches the service as well.
    gateway->ShowInterstitial();
    EXPECT_EQ(service->Count("ShowInterstitial("), 2u);
    Displayed(mainId());
    EXPECT_FALSE(panel->activeSelf());
    // The panel switch is on, so the requests log "True" and both "False" lines come from the
    // single answer, one for each pending callback.
    EXPECT_EQ(Count("show ad load panel False"), 2u) << "each pending callback ends the request";
}

TEST_F(GameAdsTest, AShowCallThatRaisesStillTakesThePanelDown) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) {
        g.TimeToShowInter = 30;
        g.ShowAdLoadingPanel = true;
    });
    Ready(mainId());
    // Makes the fake service throw from its show call, after the request has passed pacing and
    // readiness. No answer will follow, so the gateway has to clean up before the exception leaves
    // it: panel down and `Count` from 30 to 0.
    service->throwing.insert("ShowInterstitial");
    EXPECT_THROW(gateway->ShowInterstitial(), std::exception) << "passed on to the caller";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(gateway->Count, 0);
}

TEST_F(GameAdsTest, WithoutAPanelTheRequestStillShows) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.ShowAdLoadingPanel = true; });
    // The switch is still on, so the gateway tries to raise a panel that is not there; it must log
    // as usual and go on to the show call.
    gateway->AdLoadingPanel = nullptr;
    Ready(mainId());
    gateway->ShowInterstitial();
    EXPECT_TRUE(Logged("show ad load panel True"));
    EXPECT_EQ(service->Count("ShowInterstitial("), 1u);
    Displayed(mainId());
    EXPECT_EQ(gateway->Count, 0);
}

// ---- rewarded through the gateway ----

TEST_F(GameAdsTest, ARewardedRequestSkipsPacingAndCallsBackOnlyWhenAVideoIsReady) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) {
        g.TimeToShowInter = 30;
        g.ShowAdLoadingPanel = true;
    });
    gateway->EarnReward();  // pacing would hold an interstitial
    Strings got;
    // Joins the three arguments into one string, so a call with "succeeded", "gained" and 100 is
    // kept as "succeeded gained 100" and both order and content can be compared.
    auto cb = [&](const std::string& s, const std::string& a, int i) {
        got.push_back(s + " " + a + " " + std::to_string(i));
    };

    gateway->ShowRewarded(cb, "gained", 100);
    EXPECT_TRUE(Logged("is reward Ad Ready False"));
    EXPECT_EQ(got, Strings{}) << "no video: the callback is never called";
    EXPECT_FALSE(panel->activeSelf());

    Ready(rewardedId());
    gateway->ShowRewarded(cb, "gained", 100);
    EXPECT_TRUE(Logged("is reward Ad Ready True"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(service->CallsOf("ShowRewardedAd("), Strings{Call("ShowRewardedAd", rewardedId())});
    // Plays the service's part by raising its reward event directly.
    service->rewarded.rewardReceived.Invoke(rewardedId(), {"coins", 1}, Info(rewardedId()));
    // One reward calls back twice, first with "succeeded" and then with "success". A callback that
    // pays out must react to just one of the two words, or it pays double.
    EXPECT_EQ(got, (Strings{"succeeded gained 100", "success gained 100"}));
    EXPECT_EQ(gateway->Count, 0) << "a rewarded video leaves the interstitial counter alone";
}

// ---- single instance ----

TEST_F(GameAdsTest, TheFirstGatewayStaysAndALaterOneDestroysItself) {
    ConfigManager* first = MakeGateway([](ConfigManager& g) { g.TimeToShowInter = 30; });
    GameObject* firstObject = first->gameObject();
    EXPECT_EQ(ConfigManager::_instance.get(), first);
    EXPECT_EQ(firstObject->sceneHandle(), World::kPersistentScene);

    GameObject* other = GameObject::Create("SecondGateway");
    // Adding the component to an inactive object lets its interval be set to 5 before it wakes. If
    // it then took over, the counter check below would not find 30.
    other->SetActive(false);
    auto* second = other->AddComponent<ConfigManager>();
    second->TimeToShowInter = 5;
    other->SetActive(true);
    EXPECT_EQ(ConfigManager::_instance.get(), first);
    EXPECT_EQ(first->Count, 30) << "the first keeps its counter";
    // Destruction takes effect at the end of a frame, so the component can be seen as gone only
    // after one has run.
    Frames(1);
    EXPECT_EQ(other->GetComponent<ConfigManager>(), nullptr) << "the component goes";
    EXPECT_TRUE(Ref<GameObject>(other).get()) << "its object stays";
    EXPECT_NE(other->sceneHandle(), World::kPersistentScene);

    World::Get().UnloadScene(World::Get().activeScene());
    EXPECT_EQ(ConfigManager::_instance.get(), first) << "survives the scene";
}

// The opposite rule to the gateway's: the latest instance wins, and the earlier one is replaced
// but not destroyed.
TEST_F(GameAdsTest, EachAdManagerTakesOverTheInstanceAndSurvives) {
    auto* first = GameObject::Create("AdManager")->AddComponent<AdManager>();
    EXPECT_EQ(AdManager::Instance.get(), first);
    auto* second = GameObject::Create("AdManager2")->AddComponent<AdManager>();
    EXPECT_EQ(AdManager::Instance.get(), second);
    // Gives a deferred destroy time to happen, so that finding the first manager alive afterwards
    // means something.
    Frames(1);
    World::Get().UnloadScene(World::Get().activeScene());
    EXPECT_TRUE(Ref<AdManager>(first).get());
    EXPECT_EQ(AdManager::Instance.get(), second);
}

// ---- what content and scenarios see ----

TEST_F(GameAdsTest, TheGatewaysFieldsAreReflectedInOrderWithTheirDefaults) {
    const TypeInfo* type = TypeRegistry::Find("ConfigManager");
    ASSERT_NE(type, nullptr);
    ConfigManager* gateway = MakeGateway();
    struct Expected {
        const char* name;
        Value value;
    };
    // Names, order and defaults are all checked, so renaming, moving or adding an instance field
    // in `ConfigManager` means changing this table too.
    const std::vector<Expected> fields = {
        {"ShowAdLoadingPanel", Value::Bool(false)},
        {"AdLoadingPanel", Value::ObjectId(panel->GetInstanceID())},
        {"TimeToShowInter", Value::Float(0)},
        {"Count", Value::Float(0)},
        {"ShowSecondInter", Value::Bool(true)},
        {"ShowFirstInter", Value::Bool(true)},
        {"ShowAdOnPause", Value::Bool(true)},
        {"ShowAdOnExit", Value::Bool(true)},
        {"ShowLeftRightBanner", Value::Bool(true)},
        {"ShowNewRvButton", Value::Bool(false)},
        {"StaticInterTest", Value::Bool(false)},
        {"HideBanner", Value::Bool(true)},
    };
    std::vector<std::string> names;
    // Static fields are left out of the ordered list; `_instance` is checked on its own further
    // down.
    for (const FieldInfo& f : type->fields)
        if (!f.isStatic) names.push_back(f.name);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(names.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(names[i], fields[i].name);
        EXPECT_EQ(type->FindField(fields[i].name)->get(gateway).ToString(),
                  fields[i].value.ToString());
    }
    const FieldInfo* instance = type->FindField("_instance");
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->isStatic);
    // A static field belongs to no object, so its getter is given null.
    EXPECT_EQ(instance->get(nullptr).ToString(),
              Value::ObjectId(gateway->GetInstanceID()).ToString());

    for (const char* m :
         {"ShowInter", "ShowInterstitial", "ShowStaticInterstitial", "SetAdLoadingPanelActive",
          "GoToNextLevel", "EarnReward", "Init", "OnApplicationFocus"})
        EXPECT_NE(type->FindMethod(m), nullptr) << m;
}

TEST_F(GameAdsTest, AScenarioCanSwitchAndCallTheGatewayByName) {
    ConfigManager* gateway = MakeGateway();
    const TypeInfo* type = TypeRegistry::Find("ConfigManager");
    type->FindField("ShowAdLoadingPanel")->set(gateway, Value::Bool(true));
    // Setting the interval does not touch the counter, which stays 0 until `Init` copies 30 into
    // it below.
    type->FindField("TimeToShowInter")->set(gateway, Value::Float(30));
    gateway->CallMethod("SetAdLoadingPanelActive", {Value::Bool(true)});
    EXPECT_TRUE(panel->activeSelf());
    gateway->CallMethod("EarnReward");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(gateway->Count, 0);
    gateway->CallMethod("Init");
    EXPECT_EQ(gateway->Count, 30);
    // The wrapper's answer, by name with its three arguments, as a scene binding calls it.
    gateway->CallMethod("SetAdLoadingPanelActive", {Value::Bool(true)});
    // "fail" ends a request just as success does: the panel raised above goes down and `Count`
    // drops from 30 to 0.
    gateway->CallMethod("GoToNextLevel", {Value::String("fail"), Value::String(""), Value::Int(0)});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(gateway->Count, 0);
}

}  // namespace
}  // namespace quill::test
