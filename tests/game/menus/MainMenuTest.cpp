// The main menu's balance, its addresses and its interstitial, the exit dialog and the message
// panel, in the shipped menu scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MenusTest.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/ConfigManager.h"
#include "game/session/ExitDialog.h"
#include "game/session/MenuLinks.h"
#include "game/session/MessageDialog.h"
#include "game/session/NAudioManager.h"
#include "game/session/NLevelSelection.h"
#include "game/session/NMainMenu.h"
#include "game/session/PrefKeys.h"

namespace quill::test {
namespace {

// Runs the menu scene with an ad configuration object and a log capture beside it, and checks its
// effects from outside. Coins are read from PlayerPrefs and from the label, links from
// Application's list of opened addresses, and requests for an interstitial by counting one exact
// log line. Stored values have to be written before LoadGarage, because the menu reads them and
// may grant the starting coins while it loads. The exit dialog tests build on the same fixture.
class MainMenuTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // The base SetUp resets the world, so this object must be created after it or it would be
        // gone before the test begins.
        config = GameObject::Create("AdGateway")->AddComponent<ConfigManager>();
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The capture writes into this fixture's lines and has to go before the fixture is
        // destroyed. The gateway pointer and the quit request are static state that would
        // otherwise reach the next test.
        Debug::RemoveCapture(capture_);
        ConfigManager::_instance = nullptr;
        Application::ClearQuit();
        MenusTest::TearDown();
    }
    NMainMenu* Menu() { return NMainMenu::Instance.get(); }
    std::string Shown() { return Menu()->earningText->text; }
    // With no ad loaded, a request logs this line once, so the number of matches is the number of
    // requests. The text must match in full.
    size_t Asked() const {
        return size_t(std::count(lines.begin(), lines.end(), "is static inter Ad Ready False"));
    }
    static void Press(const std::string& path) { Obj(path)->GetComponent<Button>()->Press(); }
    static std::string LastUrl() {
        return Application::openedUrls().empty() ? "" : Application::openedUrls().back();
    }

    ConfigManager* config = nullptr;
    std::vector<std::string> lines;

private:
    int capture_ = 0;
};

// The grant depends on the FirstTime flag and not on the balance. After it the balance is set to
// 40 and the menu is switched off and on: a second grant would change the 40, while a label filled
// only once would still read $100.
TEST_F(MainMenuTest, AFreshInstallGetsOneHundredCoinsOnlyOnce) {
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayerEarning), 0);
    LoadGarage();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayerEarning), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FirstTime), PrefKeys::kFlagValue);
    EXPECT_EQ(Shown(), "$100");

    PlayerPrefs::SetInt(PrefKeys::PlayerEarning, 40);
    Menu()->gameObject()->SetActive(false);
    Menu()->gameObject()->SetActive(true);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayerEarning), 40);
    EXPECT_EQ(Shown(), "$40") << "each activation shows the stored balance";
}

struct EarningCase {
    // The name becomes part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    int before;
    // A zero in add or deduct means that the call is not made.
    int add;     // AddEarning's argument, or
    int deduct;  // DetuctEarning's
    int after;
};
void PrintTo(const EarningCase& c, std::ostream* os) {
    *os << c.name;
}
// The balance has no floor: 20 - 70 gives -50, shown as "$-50", and a later gain works the debt
// off first, -50 + 60 = 10.
const EarningCase kEarnings[] = {
    {"RewardedOfferOnTheFirstGrant", 100, 1000, 0, 1100},
    {"Spend", 250, 0, 30, 220},
    {"SpendBelowNothing", 20, 0, 70, -50},
    {"AddToADebt", -50, 60, 0, 10},
};

class MainMenuEarnings : public MainMenuTest, public ::testing::WithParamInterface<EarningCase> {};

TEST_P(MainMenuEarnings, ReadsAddsWritesAndShows) {
    const EarningCase& c = GetParam();
    // With the flag set, loading the menu does not count as a first start, so the starting coins
    // stay out of the sums.
    PlayerPrefs::SetInt(PrefKeys::FirstTime, PrefKeys::kFlagValue);
    PlayerPrefs::SetInt(PrefKeys::PlayerEarning, c.before);
    LoadGarage();
    if (c.add) Menu()->AddEarning(c.add);
    if (c.deduct) Menu()->DetuctEarning(c.deduct);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayerEarning), c.after);
    EXPECT_EQ(Shown(), "$" + std::to_string(c.after));
}
INSTANTIATE_TEST_SUITE_P(Cases, MainMenuEarnings, ::testing::ValuesIn(kEarnings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, TheLinkButtonsOpenTheStorePageAndTheSetAddresses) {
    LoadGarage();
    // The expected addresses come from the same asset the menu uses, so changing them there does
    // not break this test.
    const MenuLinks links = MenuLinks::Load();
    Press("Canvas/MainMenu/RateUs");
    EXPECT_EQ(LastUrl(), "market://details?id=" + Application::identifier);
    Press("Canvas/MainMenu/MoreApps");
    EXPECT_EQ(LastUrl(), links.moreAppsLink);
    Press("Canvas/MainMenu/Privacy");
    EXPECT_EQ(LastUrl(), links.privacyPolicyLink);
}

TEST_F(MainMenuTest, ShowAdAsksTheGatewayOnlyWhenItsSwitchIsSet) {
    LoadGarage();
    config->ShowFirstInter = false;
    Menu()->ShowAd();
    // The capture has been running since SetUp, so 0 also shows that loading the scene asked for
    // no interstitial.
    EXPECT_EQ(Asked(), 0u);
    config->ShowFirstInter = true;
    Menu()->ShowAd();
    EXPECT_EQ(Asked(), 1u);
}

TEST_F(MainMenuTest, TheLevelSelectionsRewardPlaysTheSuccessSoundAndPaysAThousand) {
    // The audio system takes ownership of the backend. The raw pointer is only borrowed for the
    // count below and must not be deleted here.
    auto* rec = static_cast<RecordingAudioBackend*>(
        AudioSystem::Get().SetBackend(std::make_unique<RecordingAudioBackend>()));
    Instantiate(Resources::Load("Audio/AudioManager"));
    PlayerPrefs::SetInt(PrefKeys::FirstTime, PrefKeys::kFlagValue);
    PlayerPrefs::SetInt(PrefKeys::PlayerEarning, 100);
    LoadGarage();
    Obj("Canvas/ModeSelection")->GetComponent<NLevelSelection>()->OnRewardedAdCompleted();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayerEarning), 1100);
    EXPECT_EQ(Shown(), "$1100");
    EXPECT_EQ(rec->Count(RecordingAudioBackend::Kind::Play, "event_success"), 1u);
    // The manager's object goes with the world at teardown, so the static pointer to it is cleared
    // first. Clearing the resources drops the loaded prefab as well.
    NAudioManager::Instance = nullptr;
    Resources::Clear();
}

class ExitDialogTest : public MainMenuTest {
protected:
    // No frame runs after the activation, so a test can still see the panel at its starting scale.
    // Switches such as ShowAdOnExit must be set before this call, since opening is what asks for
    // the ad.
    ExitDialog* Open() {
        LoadGarage();
        GameObject* dialog = Obj("Canvas/ExitDialog");
        dialog->SetActive(true);
        return dialog->GetComponent<ExitDialog>();
    }
    Vector3 PanelScale() { return Obj("Canvas/ExitDialog/Panel")->transform()->localScale(); }
};

TEST_F(ExitDialogTest, OpensGrowingItsPanelAndNoShrinksAndHidesIt) {
    config->ShowAdOnExit = false;
    ExitDialog* dialog = Open();
    EXPECT_EQ(PanelScale(), (Vector3{0.3f, 0.3f, 0.3f}));
    Seconds(0.3);
    EXPECT_EQ(PanelScale(), Vector3::one());
    EXPECT_EQ(Asked(), 0u);

    dialog->Buttons("No");
    // Eight frames are about 0.13 s, in the middle of the shrinking, when the dialog must still be
    // visible. The 18 frames after that take it past the end, where it is hidden with its panel at
    // 0.3, ready to grow again.
    Frames(8);
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    Seconds(0.3);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(PanelScale(), (Vector3{0.3f, 0.3f, 0.3f}));
}

TEST_F(ExitDialogTest, RateUsOpensTheStorePageAndYesQuits) {
    config->ShowAdOnExit = true;
    ExitDialog* dialog = Open();
    EXPECT_EQ(Asked(), 1u);
    dialog->Buttons("RateUs");
    EXPECT_EQ(LastUrl(), "market://details?id=" + Application::identifier);
    EXPECT_FALSE(Application::quitRequested());
    // A name the dialog does not know has no effect: it neither quits nor closes.
    dialog->Buttons("Maybe");
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    Press("Canvas/ExitDialog/Panel/Yes");
    // Quitting is only recorded as a request, so the test process lives on and TearDown can clear
    // it.
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuTest, TheMessagePanelFillsItsTextsAndFiresItsTriggers) {
    LoadGarage();
    MessageDialog* panel = MessageDialog::Instance.get();
    ASSERT_NE(panel, nullptr);
    Animator* anim = panel->anim.get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->currentState(), "Hidden");
    panel->ShowMessage("Mission 1", "Take the car to the red point");
    EXPECT_EQ(panel->headerText->text, "Mission 1");
    EXPECT_EQ(panel->messageText->text, "Take the car to the red point");
    // The texts are set at once, but the trigger takes effect when the animator next updates, so a
    // frame is needed before the state is read. The same holds for the close button below.
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Open");
    auto* group = panel->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Seconds(1);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "the open state fades the panel in";
    Press("Canvas/MessagePanel/Close");
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Close");
    Seconds(1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The lines captured since SetUp are searched, so those logged while the scene was loading
    // count too.
    for (const std::string& line : lines) EXPECT_EQ(line.find("nobody"), std::string::npos) << line;
}

}  // namespace
}  // namespace quill::test
