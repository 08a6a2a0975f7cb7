// The challenge intro dialog: no skip on the very first intro, a skip button 5 s into every
// later one, and a skip with no challenge mission to end leaves the intro playing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusTest.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/NGameController.h"
#include "game/session/BlackScreenAnim.h"
#include "game/session/NChallengeDialog.h"
#include "game/session/PrefKeys.h"

namespace quill::test {
namespace {

// Drives the challenge intro dialog through simulated frames and checks when its skip button
// appears and what a skip reaches. Build leaves the dialog inactive, and the test's own
// SetActive(true) then starts the intro, so the stored first-time flag has to be set before that
// call. The parameterised suite adds a gameplay controller with three challenge holders and tells
// from the exception text how far SkipCinematic got. The base fixture wipes world, store and
// session around each test, while the controller's static pointer is cleared separately.
class ChallengeDialogTest : public MenusTest {
protected:
    NChallengeDialog* Build() {
        GameObject* dialog = GameObject::Create("ChallengeDialog");
        // Inactive while it is put together, so that skipButton is already set when the dialog is
        // first activated.
        dialog->SetActive(false);
        skip = GameObject::Create("Skip");
        skip->transform()->SetParent(dialog->transform());
        skip->SetActive(false);
        auto* d = dialog->AddComponent<NChallengeDialog>();
        d->skipButton = skip;
        return d;
    }
    GameObject* skip = nullptr;
};

TEST_F(ChallengeDialogTest, TheFirstIntroOffersNoSkipAndIsRemembered) {
    NChallengeDialog* dialog = Build();
    dialog->gameObject()->SetActive(true);
    // Checked before any frame has run: the flag is written on activation, so an intro that is cut
    // short still counts as the first.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsChallengeFirstTime), PrefKeys::kFlagValue);
    // Six seconds is past the 5 s at which a later intro shows the button, so its absence cannot
    // be a matter of timing.
    Seconds(6);
    EXPECT_FALSE(skip->activeSelf());
}

TEST_F(ChallengeDialogTest, EveryLaterIntroShowsTheSkipButtonAfterFiveSeconds) {
    PlayerPrefs::SetInt(PrefKeys::IsChallengeFirstTime, PrefKeys::kFlagValue);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        NChallengeDialog* dialog = Build();
        dialog->gameObject()->SetActive(true);
        // 4.9 s is 294 frames and the next 0.2 s is 12, so the button has to appear between frames
        // 294 and 306, around the 300 that make 5 s.
        Seconds(4.9);
        EXPECT_FALSE(skip->activeSelf());
        Seconds(0.2);
        EXPECT_TRUE(skip->activeSelf());
        Destroy(dialog->gameObject());
        // One tick after Destroy, so the old dialog is gone before Build makes objects with the
        // same names.
        Frames(1);
    }
}

TEST_F(ChallengeDialogTest, ASkipWithoutAChallengeMissionLeavesTheIntroPlaying) {
    PlayerPrefs::SetInt(PrefKeys::IsChallengeFirstTime, PrefKeys::kFlagValue);
    NChallengeDialog* dialog = Build();
    dialog->gameObject()->SetActive(true);
    Seconds(5.1);
    try {
        dialog->SkipCinematic();
        FAIL() << "skipped with nothing to end";
    } catch (const NullReferenceException& e) {
        EXPECT_NE(std::string(e.what()).find("NGameController"), std::string::npos) << e.what();
    }
    // The exception has to come before any change of state, so dialog and button are both still
    // active.
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_TRUE(skip->activeSelf());
}

// What a skip reaches, with three challenge holders in the gameplay controller.
struct SkipCase {
    const char* name;
    int challengeMissionNumber;
    bool camera;  // the holder has its "CM vcam1"
    bool intro;   // which carries the BlackScreenAnim
    // A fragment the exception text must contain; it shows at which step the skip stopped.
    const char* mentions;
};
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}
// Each row lets the skip get one step further: the holder list, the camera child, the component on
// it, and at last the intro itself.
const SkipCase kSkips[] = {
    {"NoSuchHolder", 4, true, true, "challengeMissions has no entry 4"},
    {"NoCamera", 1, false, false, "has no child \"CM vcam1\""},
    {"NoIntroOnTheCamera", 1, true, false, "has no BlackScreenAnim"},
    // The intro's own hand-over to the challenge controls is its business; reaching it ends
    // this holder's intro dialog.
    {"TheCurrentHoldersIntro", 1, true, true, "holds no NChallengeControl"},
};

class ChallengeSkip : public ChallengeDialogTest, public ::testing::WithParamInterface<SkipCase> {
protected:
    void TearDown() override {
        // The test sets this static by hand, so it is cleared by hand before the base class resets
        // the world.
        NGameController::Instance = nullptr;
        ChallengeDialogTest::TearDown();
    }
};

TEST_P(ChallengeSkip, EndsTheIntroOfTheCurrentChallengeMissionOnly) {
    const SkipCase& c = GetParam();
    GameObject* controllerObj = GameObject::Create("GameController");
    controllerObj->SetActive(false);
    auto* controller = controllerObj->AddComponent<NGameController>();
    NGameController::Instance = controller;
    std::vector<GameObject*> objectDialogs;
    for (int i = 0; i < 3; ++i) {
        GameObject* holder = GameObject::Create("Challenge" + std::to_string(i));
        controller->challengeMissions.push_back(holder);
        GameObject* objectDialog = GameObject::Create("ObjectDialog");
        objectDialog->transform()->SetParent(holder->transform());
        objectDialogs.push_back(objectDialog);
        if (!c.camera) continue;
        GameObject* camera = GameObject::Create("CM vcam1");
        camera->transform()->SetParent(holder->transform());
        if (!c.intro) continue;
        GameObject* black = GameObject::Create("BlackScreen");
        black->transform()->SetParent(holder->transform());
        black->SetActive(false);
        auto* intro = camera->AddComponent<BlackScreenAnim>();
        intro->blackScreen = black->AddComponent<RectTransform>();
        intro->challengeObjectDialog = objectDialog;
        // The holder carries no NChallengeControl, so the intro's hand-over stops with the text
        // that the last row expects.
        intro->nChallengeControls = holder;
    }
    GameManager::Instance().challengeMissionNumber = c.challengeMissionNumber;
    NChallengeDialog* dialog = Build();
    dialog->gameObject()->SetActive(true);
    try {
        dialog->SkipCinematic();
        FAIL() << "skipped";
    } catch (const NullReferenceException& e) {
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
    // In the last row only holder 1's dialog is inactive, while 0 and 2 stay active. NoSuchHolder
    // also has intro set, but no i equals 4, so all three stay active there, as in the two rows
    // without an intro.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(objectDialogs[size_t(i)]->activeSelf(),
                  !(c.intro && i == c.challengeMissionNumber))
            << "holder " << i;
}
INSTANTIATE_TEST_SUITE_P(Cases, ChallengeSkip, ::testing::ValuesIn(kSkips),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
