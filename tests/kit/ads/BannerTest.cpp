// Banners and the medium rectangle: requests made before they load, hides, side banners.
#include <gtest/gtest.h>

#include "AdsRig.h"

namespace quill::test {
namespace {

using Strings = std::vector<std::string>;

// The service calls about ad views, in order.
Strings ViewCalls(const ScriptedMediationService& s) {
    // Selects by a case-sensitive part of the call text, so creating, styling, showing, hiding and
    // destroying all count, while a call such as LoadInterstitial(inter-1) is left out.
    Strings out;
    for (const auto& c : s.calls)
        if (c.find("Banner") != std::string::npos || c.find("MRec") != std::string::npos)
            out.push_back(c);
    return out;
}

TEST_F(AdsFixture, TheMainBannerIsCreatedHiddenAtTheTopAndShownOnceAskedAndLoaded) {
    VornixMax::InitializeBannerAds();
    EXPECT_EQ(
        ViewCalls(*rig.service),
        (Strings{"CreateBanner(banner-1, TopCenter)", "SetBannerBackgroundColor(banner-1, 0 0 0 0)",
                 "SetBannerExtraParameter(banner-1, adaptive_banner, false)"}));
    // Cleared so that the comparisons below list only what happens after creation.
    rig.service->calls.clear();

    VornixMax::ShowBannerAd();  // not loaded yet: remembered
    EXPECT_TRUE(VornixMax::showBannerAsked());
    EXPECT_FALSE(VornixMax::isBannerShowing());
    // Hiding does not cancel the remembered request here, so the load below still shows the
    // banner.
    VornixMax::HideBannerAd();  // before it loaded: changes nothing
    EXPECT_TRUE(VornixMax::showBannerAsked());
    EXPECT_TRUE(ViewCalls(*rig.service).empty());
    EXPECT_TRUE(rig.reporter->reports.empty());

    // With a request waiting, the loaded event itself makes the ShowBanner call and reports Loaded
    // before Show.
    rig.service->banner.loaded.Invoke("banner-1", AdsRig::Info("banner-1"));
    EXPECT_TRUE(VornixMax::isBannerLoaded());
    EXPECT_TRUE(VornixMax::isBannerShowing());
    EXPECT_EQ(ViewCalls(*rig.service), Strings{"ShowBanner(banner-1)"});
    EXPECT_EQ(rig.reporter->reports, (Strings{"ad Loaded Banner empty", "ad Show Banner empty"}));

    // Showing already: a second request and a refreshed load show nothing new.
    VornixMax::ShowBannerAd();
    rig.service->banner.loaded.Invoke("banner-1", AdsRig::Info("banner-1"));
    EXPECT_EQ(ViewCalls(*rig.service), Strings{"ShowBanner(banner-1)"});
    // The new pair is again Loaded, then Show, so both come from the refreshed load. Had the
    // repeated ShowBannerAd reported, its Show would stand before that Loaded.
    EXPECT_EQ(rig.reporter->reports, (Strings{"ad Loaded Banner empty", "ad Show Banner empty",
                                              "ad Loaded Banner empty", "ad Show Banner empty"}));

    // Once the banner is loaded, hiding clears both the showing flag and the request, but the
    // banner stays loaded, so the next ShowBannerAd needs no new event.
    VornixMax::HideBannerAd();
    EXPECT_FALSE(VornixMax::isBannerShowing());
    EXPECT_FALSE(VornixMax::showBannerAsked());
    VornixMax::ShowBannerAd();  // loaded now: shown at once
    // The calls were last cleared after creation, so the list still starts with the first show.
    EXPECT_EQ(ViewCalls(*rig.service),
              (Strings{"ShowBanner(banner-1)", "HideBanner(banner-1)", "ShowBanner(banner-1)"}));
}

TEST_F(AdsFixture, ABannerCreateFailureIsLoggedAndTheWrapperGoesOn) {
    // Makes the scripted CreateBanner call throw. The wrapper has to catch it, log the line and
    // skip the styling that would follow.
    rig.service->throwing.insert("CreateBanner");
    VornixMax::InitializeBannerAds();
    EXPECT_TRUE(rig.Logged("Failed Create Banner : Please Check Ad Unit"));
    EXPECT_EQ(rig.service->Count("SetBannerBackgroundColor"), 0u);
    // A request can still be made after the failure; it is remembered as for a banner that has not
    // loaded.
    VornixMax::ShowBannerAd();
    EXPECT_TRUE(VornixMax::showBannerAsked());
}

// One row per side banner, so both run through the same tests. Plain function pointers are enough,
// because the wrapper's functions are static.
struct Side {
    const char* name;
    void (*initialise)();
    void (*show)();
    void (*hide)();
    const char* id;
    const char* create;
    bool (*loaded)();
    bool (*showing)();
    bool (*asked)();
};
void PrintTo(const Side& s, std::ostream* os) {
    *os << s.name;
}

const Side kSides[] = {
    {"Left", VornixMax::InitializeLeftBannerAds, VornixMax::ShowLeftBannerAd,
     VornixMax::HideLeftBannerAd, "banner-left", "CreateBanner(banner-left, TopLeft)",
     VornixMax::isLeftBannerLoaded, VornixMax::isLeftBannerShowing, VornixMax::showLeftBannerAsked},
    {"Right", VornixMax::InitializeRightBannerAds, VornixMax::ShowRightBannerAd,
     VornixMax::HideRightBannerAd, "banner-right", "CreateBanner(banner-right, TopRight)",
     VornixMax::isRightBannerLoaded, VornixMax::isRightBannerShowing,
     VornixMax::showRightBannerAsked},
};

class SideBanners : public AdsFixture, public ::testing::WithParamInterface<Side> {};

TEST_P(SideBanners, NothingCreatesThemSoAShowOnlyRemembersTheAsk) {
    const Side& s = GetParam();
    // The general start-up leaves both side banners out, so no load event can follow to carry out
    // the request.
    VornixMax::InitializeAds();
    // Drops what the start-up itself called and reported, leaving only the effect of show.
    rig.service->calls.clear();
    rig.reporter->reports.clear();
    s.show();
    EXPECT_TRUE(s.asked());
    EXPECT_FALSE(s.showing());
    EXPECT_TRUE(ViewCalls(*rig.service).empty());
    EXPECT_TRUE(rig.reporter->reports.empty());
}

TEST_P(SideBanners, OnceCreatedLoadedAndHiddenTheyAreDestroyedButStillCountAsLoaded) {
    const Side& s = GetParam();
    VornixMax::InitializeBannerAds();  // their events come through the banner handlers
    rig.service->calls.clear();
    s.initialise();
    // Compared with the main banner, the adaptive_banner parameter is not set for the side
    // banners.
    EXPECT_EQ(ViewCalls(*rig.service),
              (Strings{s.create, std::string("SetBannerBackgroundColor(") + s.id + ", 0 0 0 0)"}));
    // Asked before the load, so it is the loaded event that shows the banner.
    s.show();
    rig.service->banner.loaded.Invoke(s.id, AdsRig::Info(s.id));
    EXPECT_TRUE(s.loaded());
    EXPECT_TRUE(s.showing());
    // Where the main banner is hidden, a side banner is destroyed. Showing and asked are cleared
    // but loaded is not, so the next show goes straight to the service without waiting for an
    // event.
    s.hide();
    EXPECT_FALSE(s.showing());
    EXPECT_FALSE(s.asked());
    EXPECT_TRUE(s.loaded()) << "the loaded flag stays";
    s.show();  // asks the service to show the destroyed unit
    EXPECT_TRUE(s.showing());
    const std::string show = std::string("ShowBanner(") + s.id + ")";
    const std::string destroy = std::string("DestroyBanner(") + s.id + ")";
    // Calls were cleared before creation, so this is the whole life of the unit: created, styled,
    // shown, destroyed, then asked to show again.
    EXPECT_EQ(ViewCalls(*rig.service),
              (Strings{s.create, std::string("SetBannerBackgroundColor(") + s.id + ", 0 0 0 0)",
                       show, destroy, show}));
    // The first two reports come from the loaded event and the third from the second show; hiding
    // reports nothing.
    EXPECT_EQ(rig.reporter->reports,
              (Strings{"ad Loaded Banner empty", "ad Show Banner empty", "ad Show Banner empty"}));
    // Hiding a side banner acts whatever its state.
    s.hide();
    // The hide further up and these two make three destroy calls, the last one with nothing
    // showing.
    s.hide();
    EXPECT_EQ(rig.service->Count(destroy), 3u);
}

INSTANTIATE_TEST_SUITE_P(Sides, SideBanners, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, TheMRecFollowsTheBannerPatternWithTheUndefinedType) {
    // Creation is a single call here, with no background colour or extra parameter after it.
    VornixMax::InitializeMRecAds();
    EXPECT_EQ(ViewCalls(*rig.service), Strings{"CreateMRec(mrec-1, BottomLeft)"});
    VornixMax::ShowMRecAd();
    EXPECT_TRUE(VornixMax::showMRecAsked());
    EXPECT_FALSE(VornixMax::isMRecShowing());
    // Its loaded event does not look at the unit id.
    rig.service->mrec.loaded.Invoke("any-id", AdsRig::Info("any-id"));
    EXPECT_TRUE(VornixMax::isMRecShowing());
    VornixMax::HideMRecAd();
    // Nothing is showing any more, yet the service is called again, which gives the second
    // HideMRec below.
    VornixMax::HideMRecAd();  // unconditional
    EXPECT_FALSE(VornixMax::isMRecShowing());
    EXPECT_FALSE(VornixMax::showMRecAsked());
    EXPECT_EQ(ViewCalls(*rig.service),
              (Strings{"CreateMRec(mrec-1, BottomLeft)", "ShowMRec(mrec-1)", "HideMRec(mrec-1)",
                       "HideMRec(mrec-1)"}));
    // The medium rectangle is reported under the type Undefined, so these reports cannot be
    // mistaken for banner ones. The two hides add no report.
    EXPECT_EQ(rig.reporter->reports,
              (Strings{"ad Loaded Undefined empty", "ad Show Undefined empty"}));
}

TEST_F(AdsFixture, ABannerLoadOfAnUnknownUnitChangesNothing) {
    VornixMax::InitializeBannerAds();
    // The request matters: if the handler ignored the unit id, the foreign load below would show
    // the main banner and fail the checks.
    VornixMax::ShowBannerAd();
    rig.service->banner.loaded.Invoke("someone-else", AdsRig::Info("someone-else"));
    EXPECT_FALSE(VornixMax::isBannerLoaded());
    EXPECT_FALSE(VornixMax::isBannerShowing());
    EXPECT_TRUE(rig.reporter->reports.empty());
}

// One row per event that leads only to a report. The function gets the whole service, so a row can
// pick the banner or the medium rectangle events.
struct ViewEvent {
    const char* name;
    void (*fire)(ScriptedMediationService&);
    const char* report;
};
void PrintTo(const ViewEvent& e, std::ostream* os) {
    *os << e.name;
}

// The id "x" belongs to no unit in the test settings, so a report shows that these handlers do not
// check it. A failed load is reported as FailedShow and an expanded view as Undefined.
const ViewEvent kViewEvents[] = {
    {"BannerLoadFailed",
     [](ScriptedMediationService& s) { s.banner.loadFailed.Invoke("x", AdsRig::Error()); },
     "ad FailedShow Banner empty"},
    {"BannerClicked",
     [](ScriptedMediationService& s) { s.banner.clicked.Invoke("x", AdsRig::Info("x")); },
     "ad Clicked Banner empty"},
    {"BannerExpanded",
     [](ScriptedMediationService& s) { s.banner.expanded.Invoke("x", AdsRig::Info("x")); },
     "ad Undefined Banner empty"},
    {"MRecLoadFailed",
     [](ScriptedMediationService& s) { s.mrec.loadFailed.Invoke("x", AdsRig::Error()); },
     "ad FailedShow Undefined empty"},
    {"MRecClicked",
     [](ScriptedMediationService& s) { s.mrec.clicked.Invoke("x", AdsRig::Info("x")); },
     "ad Clicked Undefined empty"},
    {"MRecExpanded",
     [](ScriptedMediationService& s) { s.mrec.expanded.Invoke("x", AdsRig::Info("x")); },
     "ad Undefined Undefined empty"},
};

class ViewEvents : public AdsFixture, public ::testing::WithParamInterface<ViewEvent> {};

TEST_P(ViewEvents, AreReportedWhateverTheUnit) {
    // Both kinds are started whichever row runs, since a row may fire an event of either.
    VornixMax::InitializeBannerAds();
    VornixMax::InitializeMRecAds();
    GetParam().fire(*rig.service);
    // Comparing with a one-entry list also shows that starting the ads reports nothing and that
    // the event is reported only once.
    EXPECT_EQ(rig.reporter->reports, Strings{GetParam().report});
}

INSTANTIATE_TEST_SUITE_P(Events, ViewEvents, ::testing::ValuesIn(kViewEvents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
