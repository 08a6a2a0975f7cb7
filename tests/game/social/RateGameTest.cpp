// The rating prompt: when it opens, what each answer reports, opens and stores.
#include <ostream>

#include "SocialTestKit.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "game/social/RatingManager.h"

namespace quill::test {
namespace {

using json = nlohmann::json;

class RateGameTest : public SocialTest {};

// ---- Init: does the prompt open on this start? ----

struct InitCase {
    const char* name;
    int counter;
    int field;                  // the inspector's reminder interval
    // Empty means the key is not stored at all, which differs from a stored 0: the 0 replaces the
    // interval, a missing key leaves it in force.
    std::optional<int> remind;  // stored "remindRating"
    std::optional<int> rated;   // stored "isAppRated"
    bool opens;
};
void PrintTo(const InitCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs Init against combinations of start counter, interval and stored values. The stored values
// are written before the prompt is made, as they would be from an earlier run.
class PromptInit : public RateGameTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(PromptInit, OpensOnceDueAndNotRated) {
    const InitCase& c = GetParam();
    if (c.remind) PlayerPrefs::SetInt("remindRating", *c.remind);
    if (c.rated) PlayerPrefs::SetInt("isAppRated", *c.rated);
    Prompt p = MakePrompt(c.field);
    // Both side panels are opened on purpose, so the checks below prove that Init closes them and
    // not just that they began closed.
    p.marketPanel->SetActive(true);
    p.feedBackPanel->SetActive(true);
    // Leaves a rating and three filled stars behind. When the prompt opens, Init has to clear them
    // and switch the accept button off again.
    p.game->ratedApp = 3;
    p.game->RateApplication(3);

    p.game->Init(c.counter);

    EXPECT_EQ(p.mainPanel->activeSelf(), c.opens);
    EXPECT_FALSE(p.marketPanel->activeSelf());
    EXPECT_FALSE(p.feedBackPanel->activeSelf());
    // A stored reminder replaces the inspector's interval even when it is 0: with counter 3 and a
    // stored 0, the log line must show 0 and not 3.
    const int remind = c.remind.value_or(c.field);
    // Only exactly 1 means rated, so the case with a stored 2 still opens and logs "False".
    const bool rated = c.rated.value_or(0) == 1;
    EXPECT_EQ(LogCount("Game open: " + std::to_string(c.counter) + ", remind rating: " +
                       std::to_string(remind) + ", is app rated: " + (rated ? "True" : "False")),
              1u);
    if (c.opens) {
        EXPECT_EQ(p.game->ratedApp, 0);
        EXPECT_FALSE(p.accept->interactable());
        for (GameObject* s : p.stars) EXPECT_FALSE(Filled(s));
    }
    // Deciding whether to open is not an answer, so nothing may be reported yet.
    EXPECT_TRUE(CustomEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PromptInit,
    ::testing::Values(InitCase{"first start before the interval", 1, 3, {}, {}, false},
                      InitCase{"second start before the interval", 2, 3, {}, {}, false},
                      InitCase{"third start reaches the interval", 3, 3, {}, {}, true},
                      InitCase{"later starts stay due", 7, 3, {}, {}, true},
                      InitCase{"rated never opens", 9, 3, {}, 1, false},
                      InitCase{"a rated value other than 1 is not rated", 9, 3, {}, 2, true},
                      InitCase{"stored reminder not reached", 9, 3, 10, {}, false},
                      InitCase{"stored reminder reached", 10, 3, 10, {}, true},
                      InitCase{"stored reminder wins over the field", 3, 3, 0, {}, true}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "rated never
        // opens" becomes "rated_never_opens".
        std::string n = info.param.name;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RateGameTest, StarsFillUpToTheChosenOneAndEnableAccept) {
    Prompt p = MakePrompt();
    p.game->Init(5);
    // The order includes a drop from 5 to 2, so stars must be emptied as well as filled: after the
    // 2, only stars 0 and 1 are filled.
    for (int rate : {0, 1, 3, 5, 2}) {
        p.game->RateApplication(rate);
        EXPECT_EQ(p.game->ratedApp, rate);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Filled(p.stars[size_t(i)]), i < rate) << "rate " << rate << " star " << i;
    }
    EXPECT_TRUE(p.accept->interactable()) << "a star once chosen keeps accept on";
}

// ---- the accept button ----

struct AcceptCase {
    int stars;
    bool toStore;
};
void PrintTo(const AcceptCase& c, std::ostream* os) {
    *os << c.stars << " stars";
}

class PromptAccept : public RateGameTest, public ::testing::WithParamInterface<AcceptCase> {};

// Four stars is the lowest rating that goes to the store. Only that path stores the rated mark;
// with three or fewer the form opens and the mark waits until the mail has been sent.
TEST_P(PromptAccept, GoodRatingsGoToTheStoreOthersToTheForm) {
    const AcceptCase& c = GetParam();
    Prompt p = MakePrompt();
    p.game->Init(5);
    p.game->RateApplication(c.stars);
    p.game->AcceptRating();

    // The order counts: the star event comes first, and the store event follows only for good
    // ratings.
    std::vector<json> expected = {{{"rate_app", {{"rate_app", c.stars}}}}};
    if (c.toStore)
        expected.push_back({{"rate_type", {{"rate_type", "Rated and open Google Play"}}}});
    EXPECT_EQ(CustomEvents(), expected);
    const std::string store = "market://details?id=" + Application::identifier;
    EXPECT_EQ(Opened(store), c.toStore ? 1u : 0u);
    // Compared with the line above, this shows that nothing besides the store page was opened.
    EXPECT_EQ(OpenedAny(), c.toStore ? 1u : 0u);
    EXPECT_EQ(PlayerPrefs::HasKey("isAppRated"), c.toStore);
    if (c.toStore) {
        EXPECT_EQ(PlayerPrefs::GetInt("isAppRated"), 1);
    }
    EXPECT_FALSE(p.mainPanel->activeSelf());
    EXPECT_EQ(p.feedBackPanel->activeSelf(), !c.toStore);
    EXPECT_FALSE(p.marketPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, PromptAccept,
                         ::testing::Values(AcceptCase{5, true}, AcceptCase{4, true},
                                           AcceptCase{3, false}, AcceptCase{2, false},
                                           AcceptCase{1, false}));

// ---- later, close, open ----

TEST_F(RateGameTest, LaterMovesTheDueStartByTheInterval) {
    Prompt p = MakePrompt(5);
    // Each row: the start, whether the prompt opens on it, and the due start after "later".
    const struct {
        int start;
        bool opens;
        int dueAfterLater;
    } rows[] = {{4, false, 0}, {5, true, 10}, {9, false, 0}, {10, true, 15}, {15, true, 20}};
    // The rows build on each other through the stored reminder, so they cannot be reordered. The 0
    // in rows that do not open is never compared.
    for (const auto& r : rows) {
        p.game->Init(r.start);
        EXPECT_EQ(p.mainPanel->activeSelf(), r.opens) << "start " << r.start;
        if (!r.opens) continue;
        p.game->RateLater();
        EXPECT_FALSE(p.mainPanel->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("remindRating"), r.dueAfterLater) << "start " << r.start;
    }
    // Three of the five starts open the prompt, and each of those is answered with "later" once.
    EXPECT_EQ(CustomEvents(), std::vector<json>(3, {{"rate_type", {{"rate_type", "Rate later"}}}}));
    EXPECT_FALSE(PlayerPrefs::HasKey("isAppRated"));
}

// Closing stores the rated mark with either argument; the argument only decides whether an event
// is reported.
TEST_F(RateGameTest, CloseEndsEveryFuturePrompt) {
    for (bool isRated : {true, false}) {
        SCOPED_TRACE(isRated);
        PlayerPrefs::DeleteAll();
        Journal::Clear();
        Prompt p = MakePrompt(3);
        p.game->Init(3);
        // Opens the form too, so that CloseWindow has a panel to hide besides the main one.
        p.game->ShowFeedBack();
        p.game->CloseWindow(isRated);
        EXPECT_FALSE(p.mainPanel->activeSelf());
        EXPECT_FALSE(p.feedBackPanel->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("isAppRated"), 1);
        const std::vector<json> expected =
            isRated ? std::vector<json>{{{"rate_type", {{"rate_type", "Rated and close"}}}}}
                    : std::vector<json>{};
        EXPECT_EQ(CustomEvents(), expected);
        // Start 100 is far past the interval of 3, so only the stored mark can keep the prompt
        // closed. The direct call below must respect it as well.
        p.game->Init(100);
        EXPECT_FALSE(p.mainPanel->activeSelf());
        p.game->OpenRateUS();
        EXPECT_FALSE(p.mainPanel->activeSelf());
    }
}

TEST_F(RateGameTest, OpenRateUsShowsThePromptWithItsStarsUnlessRated) {
    const struct {
        std::optional<int> rated;
        bool opens;
    } rows[] = {{{}, true}, {0, true}, {1, false}};
    for (const auto& r : rows) {
        PlayerPrefs::DeleteAll();
        if (r.rated) PlayerPrefs::SetInt("isAppRated", *r.rated);
        Prompt p = MakePrompt();
        // Two stars are set before opening and must survive it: index 1 is filled and index 2 is
        // empty. Init, by contrast, clears the stars when it opens the prompt.
        p.game->RateApplication(2);
        p.game->OpenRateUS();
        EXPECT_EQ(p.mainPanel->activeSelf(), r.opens);
        EXPECT_TRUE(Filled(p.stars[1]));
        EXPECT_FALSE(Filled(p.stars[2]));
    }
}

TEST_F(RateGameTest, OpenRateUsRandomOpensOnADrawOfOne) {
    Prompt p = MakePrompt();
    int opened = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Draws once to learn what this seed gives, then seeds again so that the method under test
        // gets the same draw. An extra draw placed before the deciding one in that method would
        // break the prediction.
        Random::InitState(seed);
        const bool drawsOne = Random::Range(0, 2) == 1;
        Random::InitState(seed);
        p.mainPanel->SetActive(false);
        p.game->OpenRateUSRandom();
        EXPECT_EQ(p.mainPanel->activeSelf(), drawsOne) << "seed " << seed;
        opened += drawsOne;
    }
    // Guards the loop itself: if all 12 seeds drew the same value, only one of the two outcomes
    // would have been tested.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, 12);
    // With the mark stored, the same 12 seeds must never open the prompt, including those that did
    // above.
    PlayerPrefs::SetInt("isAppRated", 1);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        p.mainPanel->SetActive(false);
        p.game->OpenRateUSRandom();
        EXPECT_FALSE(p.mainPanel->activeSelf());
    }
}

TEST_F(RateGameTest, RatingManagerCountsStartsAndAsksThePrompt) {
    for (int start = 1; start <= 4; ++start) {
        // Stands for a restart of the game: the objects go while the stored counter stays, so the
        // count goes up from one pass to the next.
        World::Get().Reset();
        Prompt p = MakePrompt(3);
        GameObject* m = GameObject::Create("RatingManager");
        // The prompt is handed over before the first frame runs, because by the end of that frame
        // the manager has counted the start and asked it.
        m->AddComponent<RatingManager>()->rateGame = p.game;
        Frames(1);
        EXPECT_EQ(PlayerPrefs::GetInt("gameOpenCounter"), start);
        // With an interval of 3, starts 1 and 2 stay closed. Start 4 opens as well, since nobody
        // answered on start 3 and the due start never moved.
        EXPECT_EQ(p.mainPanel->activeSelf(), start >= 3) << "start " << start;
        // Two further frames would show a counter that rises per frame instead of once per start.
        Frames(2);
        EXPECT_EQ(PlayerPrefs::GetInt("gameOpenCounter"), start) << "once per start";
    }
}

}  // namespace
}  // namespace quill::test
