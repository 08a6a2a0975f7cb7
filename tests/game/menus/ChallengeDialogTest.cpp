// The challenge intro dialog: no skip on the very first intro, a skip button 5 s into every
// later one, and a skip with no challenge mission to end leaves the intro playing.
#include <gtest/gtest.h>

#include <string>

#include "MenusTest.h"
#include "game/session/NChallengeDialog.h"
#include "game/session/PrefKeys.h"

namespace quill::test {
namespace {

class ChallengeDialogTest : public MenusTest {
protected:
    NChallengeDialog* Build() {
        GameObject* dialog = GameObject::Create("ChallengeDialog");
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
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsChallengeFirstTime), PrefKeys::kFlagValue);
    Seconds(6);
    EXPECT_FALSE(skip->activeSelf());
}

TEST_F(ChallengeDialogTest, EveryLaterIntroShowsTheSkipButtonAfterFiveSeconds) {
    PlayerPrefs::SetInt(PrefKeys::IsChallengeFirstTime, PrefKeys::kFlagValue);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        NChallengeDialog* dialog = Build();
        dialog->gameObject()->SetActive(true);
        Seconds(4.9);
        EXPECT_FALSE(skip->activeSelf());
        Seconds(0.2);
        EXPECT_TRUE(skip->activeSelf());
        Destroy(dialog->gameObject());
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
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_TRUE(skip->activeSelf());
}

}  // namespace
}  // namespace quill::test
