// The rating panel: stars, the store for good ratings, the thank-you second for the others.
#include <ostream>

#include "SocialTestKit.h"

namespace quill::test {
namespace {

class PanelRateTest : public SocialTest {};

TEST_F(PanelRateTest, RateFillsTheFirstStarsOnly) {
    Panel p = MakePanel();
    // The counts go down as well as up, so stars filled by an earlier call must be emptied again:
    // after 5, a rating of 1 leaves only star 0 filled.
    for (int nbr : {3, 0, 5, 1}) {
        p.panel->Rate(nbr);
        EXPECT_EQ(p.panel->NbrStars, nbr);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Filled(p.stars[size_t(i)]), i < nbr) << "nbr " << nbr << " star " << i;
    }
}

struct SureCase {
    int stars;
    bool toStore;
};
void PrintTo(const SureCase& c, std::ostream* os) {
    *os << c.stars << " stars";
}

class PanelSure : public PanelRateTest, public ::testing::WithParamInterface<SureCase> {};

// This panel sends three stars or more to the store, while the prompt in the RateGame tests asks
// for four. A lower rating keeps the panel open for a second with its thanks, then closes and
// resets it.
TEST_P(PanelSure, StoreFromThreeStarsElseThanksForOneSecond) {
    const SureCase& c = GetParam();
    Panel p = MakePanel();
    EXPECT_FALSE(p.panel->Check());
    p.panel->Rate(c.stars);
    p.panel->Sure();
    if (c.toStore) {
        EXPECT_EQ(Opened(p.panel->UrlAndroid), 1u);
        EXPECT_EQ(PlayerPrefs::GetInt("plain-brookrate"), 1);
        EXPECT_TRUE(p.panel->Check());
        EXPECT_FALSE(p.parent->activeSelf());
        return;
    }
    // The thank-you second: the message, no buttons, still open.
    const struct {
        double at;  // game seconds after Sure
        bool open;
    } rows[] = {{0.0, true}, {0.5, true}, {0.98, true}, {1.05, false}};
    // Adds up 1/60 second per frame, the step these tests assume. 0.98 is reached after 59 frames,
    // just before the second is over, and 1.05 after 63, just past it.
    double elapsed = 0;
    for (const auto& r : rows) {
        // The small tolerance absorbs rounding in the sum. After 30 frames the total may lie a
        // hair under 0.5, and without it one frame too many would run.
        while (elapsed + 1e-9 < r.at) {
            Frames(1);
            elapsed += 1.0 / 60;
        }
        SCOPED_TRACE(r.at);
        EXPECT_EQ(p.parent->activeSelf(), r.open);
        if (r.open) {
            EXPECT_EQ(p.description->text, "Thank you!");
            EXPECT_FALSE(p.sure->activeSelf());
            EXPECT_FALSE(p.later->activeSelf());
        }
    }
    // Closed and ready for the next opening.
    EXPECT_EQ(p.description->text, "Do you like the game?");
    EXPECT_TRUE(p.sure->activeSelf());
    EXPECT_TRUE(p.later->activeSelf());
    // No key is stored for a low rating, so Check stays false.
    EXPECT_FALSE(PlayerPrefs::HasKey("plain-brookrate"));
    EXPECT_FALSE(p.panel->Check());
    EXPECT_EQ(OpenedAny(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelSure,
                         ::testing::Values(SureCase{5, true}, SureCase{3, true}, SureCase{2, false},
                                           SureCase{1, false}, SureCase{0, false}));

TEST_F(PanelRateTest, TheThankYouSecondIsGameTime) {
    Panel p = MakePanel();
    p.panel->Rate(2);
    // At half speed the 90 frames below give 0.75 s of game time, so the panel is still open. With
    // the next 40 it is 130 frames, or about 1.08 s, and the panel has closed.
    Time::timeScale = 0.5f;
    p.panel->Sure();
    Frames(90);  // 1.5 s of real time, 0.75 s of game time
    EXPECT_TRUE(p.parent->activeSelf());
    Frames(40);
    EXPECT_FALSE(p.parent->activeSelf());
}

TEST_F(PanelRateTest, CheckReadsTheStoreKey) {
    Panel p = MakePanel();
    const struct {
        std::optional<int> stored;
        bool check;
    } rows[] = {{{}, false}, {0, false}, {1, true}, {2, false}};
    for (const auto& r : rows) {
        // Starts each row without the key, so an empty value really tests a missing one. Only a
        // stored 1 counts; 2 does not.
        PlayerPrefs::DeleteAll();
        if (r.stored) PlayerPrefs::SetInt("plain-brookrate", *r.stored);
        EXPECT_EQ(p.panel->Check(), r.check);
    }
}

TEST_F(PanelRateTest, OpenAndCloseShowAndHideTheParent) {
    Panel p = MakePanel();
    // Close comes first because MakePanel hands over a panel that already shows, which leaves Open
    // something to change.
    p.panel->Close();
    EXPECT_FALSE(p.parent->activeSelf());
    p.panel->Open();
    EXPECT_TRUE(p.parent->activeSelf());
    EXPECT_EQ(PanelRate::Instance.get(), p.panel);
}

}  // namespace
}  // namespace quill::test
