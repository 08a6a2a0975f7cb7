// Each placement component's calls when its object comes up and goes down, under the gateway's
// switches, with every banner and the medium rectangle loaded.
#include <functional>

#include "GameAdsTest.h"
#include "game/ads/BannerOnEnable.h"
#include "game/ads/DisableAds.h"
#include "game/ads/InterstitialOnEnable.h"
#include "game/ads/LeftBannerOnEnable.h"
#include "game/ads/MrecOnEnable.h"
#include "game/ads/RightBannerOnEnable.h"
#include "game/ads/RvButtonHelper.h"

namespace quill::test {
namespace {

using Ids = std::function<Strings()>;  // the ids are read once the wrapper has them

// One row of the table below: the component under test, the switches, what is already on screen,
// and the exact service calls expected on each edge. The expected calls are functions because
// gtest builds the table while it registers the tests, before any fixture has set up the wrapper.
struct PlacementCase {
    const char* name;
    std::function<void(GameObject*)> add;
    std::function<void(ConfigManager&)> switches;  // written after creation, like the fetch
    bool bannerShowing;  // the bottom banner is up before the object comes up
    bool mrecShowing;
    Ids onUp;
    Ids onDown;
    const char* logOnUp;  // a line logged on the way up, or nullptr
};
// gtest finds this overload through the argument's namespace when it prints a parameter; without
// it a failing case would be shown as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// Erases the component's type so that one table can hold them all. The optional setup runs right
// after AddComponent; the test's object is still inactive then, so a field set here is in place
// before the component first comes up.
template <class T>
std::function<void(GameObject*)> Add(std::function<void(T&)> setup = {}) {
    return [setup](GameObject* go) {
        T* c = go->AddComponent<T>();
        if (setup) setup(*c);
    };
}
// Hands its argument back unchanged; in the table it labels a lambda as the gateway's switches.
std::function<void(ConfigManager&)> Switches(std::function<void(ConfigManager&)> f) {
    return f;
}
const std::function<void(ConfigManager&)> kDefaults = [](ConfigManager&) {};

// Builds the text of a recorded service call: C("ShowBanner", "x") gives "ShowBanner(x)". The
// lists are compared as strings, so this form must match the recorded one character for character.
std::string C(const char* op, const std::string& id) {
    return std::string(op) + "(" + id + ")";
}
// These read the wrapper at the moment they are called. Plain string constants would be filled
// during static initialisation, before the tests give the wrapper its ids.
const auto B = [] { return VornixMax::bannerAdUnitId(); };
const auto L = [] { return VornixMax::leftBannerAdUnitId(); };
const auto R = [] { return VornixMax::rightBannerAdUnitId(); };
const auto M = [] { return VornixMax::mrecAdUnitId(); };
const auto S = [] { return VornixMax::staticInterstitialAdUnitId(); };
const auto I = [] { return VornixMax::interstitialAdUnitId(); };
const Ids kNothing = [] { return Strings{}; };

class Placement : public GameAdsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, ActsWhenItsObjectComesUpAndGoesDown) {
    const PlacementCase& c = GetParam();
    ConfigManager* gateway = MakeGateway();
    c.switches(*gateway);  // as the remote fetch writes them
    // Both interstitials are ready in every row, so the empty call list of "interstitial_paced"
    // cannot be put down to an ad that had not loaded.
    Ready(I());
    Ready(S());
    BannersLoaded();
    // Shown through the wrapper, so that it counts the banner as showing; DisableAds and
    // MrecOnEnable are expected to act differently depending on that.
    if (c.bannerShowing) VornixMax::ShowBannerAd();
    if (c.mrecShowing) VornixMax::ShowMRecAd();

    GameObject* screen = GameObject::Create("Screen");
    // The object goes inactive before the component is added. On an active object AddComponent
    // would bring the component up at once, and the clear below would wipe the very calls the row
    // wants to see.
    screen->SetActive(false);
    c.add(screen);
    service->calls.clear();
    lines.clear();

    screen->SetActive(true);
    // The whole list is compared, so a missing call, an extra one or a swapped pair fails the row.
    EXPECT_EQ(service->calls, c.onUp()) << "coming up";
    if (c.logOnUp) {
        EXPECT_TRUE(Logged(c.logOnUp)) << c.logOnUp;
    }
    // Cleared between the two edges, so that a call made on the way up is not counted again on the
    // way down.
    service->calls.clear();

    screen->SetActive(false);
    EXPECT_EQ(service->calls, c.onDown()) << "going down";
    // The gateway made at the start must still be the registered instance after both edges; a
    // component that replaced or dropped it fails here.
    EXPECT_EQ(ConfigManager::_instance.get(), gateway);
}

// The two booleans after the switches are the banner and the rectangle being up beforehand. Each
// row's name becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. The "disable_ads" rows come in contrast: with ShowAdLoadingPanel set the
// component hides what is up, while under the defaults it makes no call even with both ads
// showing.
INSTANTIATE_TEST_SUITE_P(
    Components, Placement,
    ::testing::Values(
        PlacementCase{"banner", Add<BannerOnEnable>(), kDefaults, false, false,
                      [] { return Strings{C("ShowBanner", B())}; }, kNothing, nullptr},
        PlacementCase{"banner_already_up", Add<BannerOnEnable>(), kDefaults, true, false, kNothing,
                      kNothing, nullptr},
        PlacementCase{"left_banner_allowed", Add<LeftBannerOnEnable>(), kDefaults, false, false,
                      [] { return Strings{C("ShowBanner", L())}; },
                      [] { return Strings{C("DestroyBanner", L())}; }, nullptr},
        PlacementCase{"left_banner_not_allowed", Add<LeftBannerOnEnable>(),
                      Switches([](ConfigManager& g) { g.ShowLeftRightBanner = false; }), false,
                      false, kNothing, [] { return Strings{C("DestroyBanner", L())}; }, nullptr},
        PlacementCase{"right_banner_allowed", Add<RightBannerOnEnable>(), kDefaults, false, false,
                      [] { return Strings{C("ShowBanner", R())}; },
                      [] { return Strings{C("DestroyBanner", R())}; }, nullptr},
        PlacementCase{"right_banner_not_allowed", Add<RightBannerOnEnable>(),
                      Switches([](ConfigManager& g) { g.ShowLeftRightBanner = false; }), false,
                      false, kNothing, [] { return Strings{C("DestroyBanner", R())}; }, nullptr},
        // HideBanner set (its remote default): the rectangle opens beside the banner, and the
        // banner asked back on the way down is already up.
        PlacementCase{"mrec_beside_banner", Add<MrecOnEnable>(), kDefaults, true, false,
                      [] { return Strings{C("ShowMRec", M())}; },
                      [] { return Strings{C("HideMRec", M())}; }, nullptr},
        PlacementCase{"mrec_banner_makes_way", Add<MrecOnEnable>(),
                      Switches([](ConfigManager& g) { g.HideBanner = false; }), true, false,
                      [] {
                          // The banner has to leave before the rectangle opens, so the order of
                          // the two calls is part of the expectation.
                          return Strings{C("HideBanner", B()), C("ShowMRec", M())};
                      },
                      [] {
                          // The way down mirrors the way up: the rectangle goes first, then the
                          // banner returns.
                          return Strings{C("HideMRec", M()), C("ShowBanner", B())};
                      },
                      "Hide banner ShowMrec"},
        PlacementCase{"mrec_asks_the_banner_back_even_if_it_was_not_up", Add<MrecOnEnable>(),
                      kDefaults, false, false, [] { return Strings{C("ShowMRec", M())}; },
                      [] {
                          // The banner was down before this object came up, yet it is shown on the
                          // way down. In "mrec_beside_banner" it was already up, so there the same
                          // step leaves no ShowBanner call.
                          return Strings{C("HideMRec", M()), C("ShowBanner", B())};
                      },
                      nullptr},
        PlacementCase{"interstitial_regular", Add<InterstitialOnEnable>(), kDefaults, false, false,
                      [] { return Strings{C("ShowInterstitial", I())}; }, kNothing, "show inter"},
        PlacementCase{"interstitial_static",
                      Add<InterstitialOnEnable>([](auto& c) { c.Intersitialstatic = true; }),
                      kDefaults, false, false, [] { return Strings{C("ShowInterstitial", S())}; },
                      kNothing, "show static inter"},
        PlacementCase{"interstitial_paced", Add<InterstitialOnEnable>(),
                      Switches([](ConfigManager& g) { g.TimeToShowInter = 30; }), false, false,
                      kNothing, kNothing, "is inter Ad Ready False"},
        PlacementCase{"disable_ads_hides_and_restores", Add<DisableAds>(),
                      Switches([](ConfigManager& g) { g.ShowAdLoadingPanel = true; }), true, true,
                      [] {
                          return Strings{C("HideBanner", B()), C("HideMRec", M())};
                      },
                      [] {
                          // Restoring runs in the reverse order of hiding: the banner was hidden
                          // first and comes back last.
                          return Strings{C("ShowMRec", M()), C("ShowBanner", B())};
                      },
                      nullptr},
        PlacementCase{"disable_ads_banner_only", Add<DisableAds>(),
                      Switches([](ConfigManager& g) { g.ShowAdLoadingPanel = true; }), true, false,
                      [] { return Strings{C("HideBanner", B())}; },
                      [] { return Strings{C("ShowBanner", B())}; }, nullptr},
        PlacementCase{"disable_ads_nothing_up", Add<DisableAds>(),
                      Switches([](ConfigManager& g) { g.ShowAdLoadingPanel = true; }), false, false,
                      kNothing, kNothing, nullptr},
        PlacementCase{"disable_ads_panel_switch_off", Add<DisableAds>(), kDefaults, true, true,
                      kNothing, kNothing, nullptr},
        PlacementCase{"rv_button_helper", Add<RvButtonHelper>(), kDefaults, true, true, kNothing,
                      kNothing, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the component's two flags and the wrapper's state side by side. The flags are set while
// the object is up and must be false again once the ads are restored, so that the next cycle
// starts with nothing remembered.
TEST_F(GameAdsTest, DisableAdsRemembersWhatItHidUntilItsObjectGoesDown) {
    MakeGateway([](ConfigManager& g) { g.ShowAdLoadingPanel = true; });
    BannersLoaded();
    VornixMax::ShowBannerAd();
    VornixMax::ShowMRecAd();
    auto* disable = panel->AddComponent<DisableAds>();
    panel->SetActive(true);
    EXPECT_TRUE(disable->isBannerOn);
    EXPECT_TRUE(disable->isMrecOn);
    EXPECT_FALSE(VornixMax::isBannerShowing());
    EXPECT_FALSE(VornixMax::isMRecShowing());
    panel->SetActive(false);
    EXPECT_FALSE(disable->isBannerOn);
    EXPECT_FALSE(disable->isMrecOn);
    EXPECT_TRUE(VornixMax::isBannerShowing());
    EXPECT_TRUE(VornixMax::isMRecShowing());
}

// Nothing here activates the panel by hand. The gateway's request brings it up, which lets
// DisableAds hide the banner; the displayed event takes it down again, and that restores the
// banner.
TEST_F(GameAdsTest, TheLoadingPanelTakesTheBannerDownWhileAnInterstitialOpens) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.ShowAdLoadingPanel = true; });
    panel->AddComponent<DisableAds>();
    BannersLoaded();
    VornixMax::ShowBannerAd();
    Ready(mainId());
    gateway->ShowInterstitial();
    EXPECT_FALSE(VornixMax::isBannerShowing()) << "while the ad opens";
    Displayed(mainId());
    EXPECT_TRUE(VornixMax::isBannerShowing()) << "back once it has opened";
}

// BannersLoaded is not called in this test. The component asks for the banner as soon as it is
// added, because its object is already active, and the request must survive until the loaded event
// arrives.
TEST_F(GameAdsTest, ABannerAskedForBeforeItLoadedAppearsOnceLoaded) {
    MakeGateway();
    GameObject* menu = GameObject::Create("Menu");
    menu->AddComponent<BannerOnEnable>();
    EXPECT_FALSE(VornixMax::isBannerShowing());
    service->banner.loaded.Invoke(bannerId(), Info(bannerId()));
    EXPECT_TRUE(VornixMax::isBannerShowing());
}

TEST_F(GameAdsTest, InterstitialOnEnableCallbackLogsTheOutcome) {
    auto* c = GameObject::Create("Screen")->AddComponent<InterstitialOnEnable>();
    // No gateway: the request throws, the engine logs it with the component and goes on.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("InterstitialOnEnable") != std::string::npos;
    }));
    // Drops the logged exception, so that the comparison below sees only the lines of the
    // callback.
    lines.clear();
    for (const char* status : {"success", "fail"}) c->InterstitialCallBack(status, "", 0);
    EXPECT_EQ(lines, (Strings{"Success", "Interstitial Failed"}));
}

TEST_F(GameAdsTest, PlacementFieldsAreReflected) {
    for (const char* type :
         {"BannerOnEnable", "LeftBannerOnEnable", "RightBannerOnEnable", "MrecOnEnable",
          "RvButtonHelper", "MediationHelper", "MediationDebuggerActive", "Test"}) {
        const TypeInfo* t = TypeRegistry::Find(type);
        // This has to be an ASSERT: the next line dereferences t, which is null for a type that is
        // not registered.
        ASSERT_NE(t, nullptr) << type;
        EXPECT_TRUE(t->fields.empty()) << type;
    }
    // Collects the field names in registry order. The type must be registered, since the result of
    // Find is used directly.
    const auto names = [](const char* type) {
        Strings out;
        for (const FieldInfo& f : TypeRegistry::Find(type)->fields) out.push_back(f.name);
        return out;
    };
    // Names are compared exactly, odd spellings included, and so is their order; renaming or
    // moving a field in one of these classes fails the test.
    EXPECT_EQ(names("InterstitialOnEnable"), Strings{"Intersitialstatic"});
    EXPECT_EQ(names("DisableAds"), (Strings{"isBannerOn", "isMrecOn"}));
    EXPECT_EQ(names("TestAdsHandler"), (Strings{"level", "sublevel", "state"}));
    EXPECT_EQ(names("QuillRewardedAd"), (Strings{"vidoeAdNotAvailableDialog", "waitingForVideo"}));
}

}  // namespace
}  // namespace quill::test
