// The challenge grid's unlock offer over the simulated ad network: a watched video opens the
// next level and moves the offer on, a video closed early changes nothing, and one video never
// opens two levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenusTest.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "game/session/ChallengeMissionMenu.h"
#include "game/session/NLevelSelection.h"
#include "game/session/PrefKeys.h"
#include "kit/ads/IAdEventReporter.h"
#include "kit/ads/VornixAds.h"
#include "kit/ads/VornixMax.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"

namespace quill::test {
namespace {

// Runs the challenge grid's video offer from WatchVideoAd through the ad wrapper and the simulated
// network to the stored unlock count and the buttons on screen. OpenGrid scripts the network,
// starts the wrapper, loads the menu scene and waits for a rewarded video; a test then ticks
// frames until a stored value or a captured log line shows the outcome. Script, wrapper and
// mediation service are shared by the whole process, so they are reset both before and after each
// test.
const char* kGrid = "Canvas/ModeSelection/SubLevels/ChallengeLevels";

// Keeps the wrapper's ad events off the tracking endpoint.
class QuietReporter : public IAdEventReporter {
public:
    void NewAdEvent(AdAction, AdType, const std::string&) override {}
    void NewDesignEvent(const std::string&, const std::string&) override {}
};

class ChallengeVideo : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        SimulatedAdNetwork::ClearScript();
        VornixMax::Reset();
        MediationService::Reset();  // the network made from the shipped settings
        VornixMax::SetAdEventReporter(std::make_shared<QuietReporter>());
        // Capture starts before the VornixAds object is made, so lines logged during its creation
        // are recorded too.
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& l) { lines.push_back(l); });
        GameObject::Create("VornixAds")->AddComponent<VornixAds>();  // the unit ids
    }
    void TearDown() override {
        // The callback holds this fixture's pointer, so it has to be removed before the fixture is
        // destroyed.
        Debug::RemoveCapture(capture_);
        VornixMax::Reset();
        SimulatedAdNetwork::ClearScript();
        MediationService::Reset();
        MenusTest::TearDown();
    }
    // The menu with the challenge grid open, rewarded videos loaded that pay or not.
    ChallengeMissionMenu* OpenGrid(bool reward) {
        // The first value says whether a video loads and the second whether watching it pays. The
        // script is set before InitializeAds so that the first load already follows it.
        SimulatedAdNetwork::ScriptAll({true, reward, 0.5f});
        VornixMax::InitializeAds();
        LoadGarage();
        auto* selection = Obj("Canvas/ModeSelection")->GetComponent<NLevelSelection>();
        selection->SelectMode("Challenge");
        selection->NextToSubLevels();
        Frames(2);
        // A non-fatal check, because ASSERT macros cannot be used in a function that returns a
        // value. Callers assert on the returned menu instead.
        EXPECT_TRUE(FramesUntil([] { return VornixMax::IsRewardedAdReady(); }));
        return Obj(kGrid)->GetComponent<ChallengeMissionMenu>();
    }
    // Ticks until done() holds or the simulated time runs out, which is 1800 frames for the
    // default 30 s. The condition is tested before the first tick and once more at the end, so one
    // that already holds costs no frame and one met on the last frame still counts.
    static bool FramesUntil(const std::function<bool()>& done, double seconds = 30) {
        for (int i = 0; i < seconds * 60 && !done(); ++i) Frames(1);
        return done();
    }
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Open needs both halves, a pressable button and a hidden lock. A level with only one of them
    // reads as closed.
    static bool LevelOpen(int level) {
        const std::string button = std::string(kGrid) + "/Level" + std::to_string(level);
        return Obj(button)->GetComponent<Button>()->interactable() &&
               !Obj(button + "/Lock")->activeSelf();
    }
    // World position, so the offer and the level buttons can be compared whatever their parents
    // are.
    static float OfferX() {
        return Obj(std::string(kGrid) + "/VideoAdButton")->transform()->position().x;
    }
    static float LevelX(int level) {
        return Obj(std::string(kGrid) + "/Level" + std::to_string(level))
            ->transform()
            ->position()
            .x;
    }

    std::vector<std::string> lines;

private:
    int capture_ = 0;
};

TEST_F(ChallengeVideo, AWatchedVideoOpensTheNextLevelAndMovesTheOfferOn) {
    ChallengeMissionMenu* menu = OpenGrid(true);
    ASSERT_NE(menu, nullptr);
    // The store was emptied in SetUp, so opening the grid is what wrote this 1: the first level
    // needs no video.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::UnlockChallenge), 1);
    EXPECT_FLOAT_EQ(OfferX(), LevelX(2));
    EXPECT_TRUE(LevelOpen(1));
    EXPECT_FALSE(LevelOpen(2));

    menu->WatchVideoAd();
    EXPECT_TRUE(FramesUntil([] { return PlayerPrefs::GetInt(PrefKeys::UnlockChallenge) == 2; }));
    // The two keys move together: one video gives Challenge 1 and UnlockChallenge 2, four give 4
    // and 5.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Challenge), 1);
    // Log lines are matched whole and letter for letter, so rewording one in the game makes these
    // checks fail.
    EXPECT_TRUE(Logged("Success Status succeeded"));
    EXPECT_TRUE(Logged("Success Status success"));
    EXPECT_TRUE(Logged("Video Ad dONE"));
    EXPECT_TRUE(LevelOpen(2));
    EXPECT_FALSE(LevelOpen(3));
    EXPECT_FLOAT_EQ(OfferX(), LevelX(3));
    EXPECT_TRUE(Obj(std::string(kGrid) + "/VideoAdButton")->activeSelf());
}

TEST_F(ChallengeVideo, AfterFourVideosEveryLevelIsOpenAndTheOfferGone) {
    ChallengeMissionMenu* menu = OpenGrid(true);
    ASSERT_NE(menu, nullptr);
    // unlocked is the value expected after this round's video. The grid starts at 1, so four
    // rounds give 2, 3, 4 and 5.
    for (int unlocked = 2; unlocked <= 5; ++unlocked) {
        // The next video has to be loaded first; pressing without one fails at once, as
        // NoVideoReadyFailsAtOnce shows.
        ASSERT_TRUE(FramesUntil([] { return VornixMax::IsRewardedAdReady(); }));
        menu->WatchVideoAd();
        ASSERT_TRUE(FramesUntil(
            [&] { return PlayerPrefs::GetInt(PrefKeys::UnlockChallenge) == unlocked; }));
    }
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Challenge), 4);
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(LevelOpen(level)) << level;
    EXPECT_FALSE(Obj(std::string(kGrid) + "/VideoAdButton")->activeSelf());
    // Reopened later, the grid keeps the offer hidden.
    menu->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(true);
    EXPECT_FALSE(Obj(std::string(kGrid) + "/VideoAdButton")->activeSelf());
}

TEST_F(ChallengeVideo, AVideoClosedEarlyChangesNothing) {
    ChallengeMissionMenu* menu = OpenGrid(false);
    ASSERT_NE(menu, nullptr);
    menu->WatchVideoAd();
    EXPECT_TRUE(FramesUntil([&] { return Logged("Rewarded Vide Fail"); }));
    EXPECT_TRUE(Logged("Success Status fail"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::UnlockChallenge), 1);
    // HasKey rather than GetInt, because a stored 0 would read the same as a key that was never
    // written.
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::Challenge));
    EXPECT_FALSE(LevelOpen(2));
    EXPECT_TRUE(Obj(std::string(kGrid) + "/VideoAdButton")->activeSelf());
    EXPECT_FLOAT_EQ(OfferX(), LevelX(2));
    EXPECT_FALSE(menu->waitingForVideo()) << "the offer can be taken again";
}

TEST_F(ChallengeVideo, NoVideoReadyFailsAtOnce) {
    SimulatedAdNetwork::ScriptAll({false, true, 0.5f});
    LoadGarage();
    auto* selection = Obj("Canvas/ModeSelection")->GetComponent<NLevelSelection>();
    selection->SelectMode("Challenge");
    selection->NextToSubLevels();
    Frames(2);
    auto* menu = Obj(kGrid)->GetComponent<ChallengeMissionMenu>();
    menu->WatchVideoAd();
    // No frame runs between the press and these checks, so the failure has to be reported inside
    // WatchVideoAd itself.
    EXPECT_TRUE(Logged("Rewarded Vide Fail"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::UnlockChallenge), 1);
    EXPECT_FALSE(menu->waitingForVideo());
}

TEST_F(ChallengeVideo, PressesWhileAVideoIsOnItsWayOpenOneLevel) {
    ChallengeMissionMenu* menu = OpenGrid(true);
    ASSERT_NE(menu, nullptr);
    menu->WatchVideoAd();
    // The second press comes while the first video is pending and has to be dropped, or one wait
    // could pay twice.
    menu->WatchVideoAd();
    EXPECT_TRUE(menu->waitingForVideo());
    EXPECT_TRUE(FramesUntil([&] { return !menu->waitingForVideo(); }));
    // One more second of frames, so that a second reward, had one been queued, would have time to
    // arrive.
    Frames(60);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::UnlockChallenge), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Challenge), 1);
}

TEST_F(ChallengeVideo, AVideoThatEndsAfterTheMenuWasLeftStillOpensTheLevel) {
    ChallengeMissionMenu* menu = OpenGrid(true);
    ASSERT_NE(menu, nullptr);
    menu->WatchVideoAd();
    // The menu belonged to the scene just left, so its pointer is not used again and the result is
    // read from the store alone.
    SceneManager::LoadSceneNow("TestScene");
    EXPECT_TRUE(FramesUntil([] { return PlayerPrefs::GetInt(PrefKeys::UnlockChallenge) == 2; }));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Challenge), 1);
}

}  // namespace
}  // namespace quill::test
