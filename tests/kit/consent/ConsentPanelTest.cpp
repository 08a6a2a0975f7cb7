/*
 * Checks consent at two levels: the two keys kept in the store, and the panel that lets the player
 * settle them. The store tests write a state, read it back, and do so again after closing and
 * reopening the store. The panel tests place the shipped template, tick a frame so it wakes, show
 * it, then press toggles and the play button and look at the callbacks, the keys and what stays
 * visible. The panel has to be shown before its controller is used, because the controller's
 * instance is null until then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConsentRig.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "kit/analytics/GPDRpanelManager.h"
#include "kit/analytics/GdprConsent.h"
#include "kit/analytics/VornixAppTrackingTransparency.h"
#include "kit/analytics/VornixGdpr.h"

namespace quill::test {
namespace {

using State = GdprConsent::State;

// ---- the three consent states in the store ----

struct StateCase {
    const char* name;
    std::function<void()> write;  // what an earlier run left in the store
    // In the table this follows the NeedGDPR key alone: absent is Unsettled, 0 is DoesNotApply,
    // and 1 or 2 is Applies.
    State state;
    // This follows the other key alone. It is true where GDPRAnswered is 1, even in the row where
    // NeedGDPR is absent, so a caller needs both values to know where consent stands.
    bool answered;
    int needGdpr;  // -1: absent
    int gdprAnswered;
};
// GoogleTest finds this by the argument's type and prints the case name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

// The first rows go through the Save functions, which also shows what each leaves behind:
// SaveDoesNotApply writes no GDPRAnswered, while SaveNotAsked writes it as 0. The last two set a
// key directly to reach combinations those functions do not leave.
const StateCase kStates[] = {
    {"NeverSettled", [] {}, State::Unsettled, false, -1, -1},
    {"DoesNotApply", [] { GdprConsent::SaveDoesNotApply(); }, State::DoesNotApply, false, 0, -1},
    {"AppliesPanelOff", [] { GdprConsent::SaveNotAsked(); }, State::Applies, false, 1, 0},
    {"AppliesAccepted", [] { GdprConsent::SaveAccepted(); }, State::Applies, true, 1, 1},
    {"AnsweredWithoutNeedIsStillUnsettled", [] { PlayerPrefs::SetInt("GDPRAnswered", 1); },
     State::Unsettled, true, -1, 1},
    {"AnOddNeedValueCountsAsApplies", [] { PlayerPrefs::SetInt("NeedGDPR", 2); }, State::Applies,
     false, 2, -1},
};

class ConsentStates : public ConsentRig, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ConsentStates, TheStoreReadsBackAsItsState) {
    GetParam().write();
    EXPECT_EQ(GdprConsent::Current(), GetParam().state);
    EXPECT_EQ(GdprConsent::Answered(), GetParam().answered);
    // HasKey tells a missing key from a stored 0, which mean different states here. The -1 stands
    // for absent, so no row may store it.
    auto read = [](const char* key) {
        return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : -1;
    };
    EXPECT_EQ(read("NeedGDPR"), GetParam().needGdpr);
    EXPECT_EQ(read("GDPRAnswered"), GetParam().gdprAnswered);
}

TEST_P(ConsentStates, TheStateOutlivesTheRun) {
    GetParam().write();
    // Closing the store and opening it again on the same folder forces the values to come from
    // disk rather than from memory. The path must match the one the rig opened.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(content_->base() / "data"));
    EXPECT_EQ(GdprConsent::Current(), GetParam().state);
    EXPECT_EQ(GdprConsent::Answered(), GetParam().answered);
}

// The case names become part of the test names, so they must be unique and hold nothing but
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ConsentStates, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the panel ----

class ConsentPanel : public ConsentRig {
protected:
    void SetUp() override {
        // The rig comes first because it writes the template files that Place loads.
        ConsentRig::SetUp();
        root_ = Place("Kit/VornixGdpr");
        Frame();
    }
    GameObject* panel() const { return root_->transform()->Find("GDPRpanel")->gameObject(); }
    // The index runs from 1 to 3, as in the template's Consent1 to Consent3.
    Toggle* toggle(int i) const {
        return root_->transform()
            ->Find("GDPRpanel/Window/Consent" + std::to_string(i))
            ->gameObject()
            ->GetComponent<Toggle>();
    }
    Button* play() const {
        return root_->transform()
            ->Find("GDPRpanel/Window/PlayButton")
            ->gameObject()
            ->GetComponent<Button>();
    }
    // What the bootstrap does when consent applies and the panel is on.
    int ShowAsTheBootstrapDoes() {
        // Showing comes first, since the controller has no instance while the panel is inactive.
        // The result is -1 without a controller, otherwise the listener's handle. The listener
        // both counts the confirmation and saves it, so tests can compare accepted_ with the
        // store.
        VornixGdpr::instance()->ShowGDPR();
        GPDRpanelManager* m = GPDRpanelManager::instance();
        if (!m) return -1;
        return m->ValidateCallback.AddListener([this] {
            ++accepted_;
            GdprConsent::SaveAccepted();
        });
    }

    GameObject* root_ = nullptr;
    int accepted_ = 0;
};

TEST_F(ConsentPanel, TheShippedPanelWaitsHiddenWithItsTogglesOffAndTheButtonDisabled) {
    ASSERT_EQ(VornixGdpr::instance(), root_->GetComponent<VornixGdpr>());
    EXPECT_EQ(VornixAppTrackingTransparency::instance(),
              root_->GetComponent<VornixAppTrackingTransparency>());
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(GPDRpanelManager::instance(), nullptr) << "the controller wakes with the panel";
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(toggle(i)->isOn()) << i;
    EXPECT_FALSE(play()->interactable());

    ASSERT_GE(ShowAsTheBootstrapDoes(), 0);
    EXPECT_TRUE(panel()->activeInHierarchy());
    EXPECT_EQ(GPDRpanelManager::instance(), panel()->GetComponent<GPDRpanelManager>());
    EXPECT_EQ(GPDRpanelManager::instance()->activeButton, 0);
    // After showing, the root must be among the roots of the persistent scene.
    const auto persistent = World::Get().RootsOf(World::kPersistentScene);
    EXPECT_NE(std::find(persistent.begin(), persistent.end(), root_), persistent.end());
}

struct PressCase {
    const char* name;
    std::vector<int> presses;  // toggles pressed, in order
    // How many toggles are on at the end, not how many presses were made: pressing toggle 1 three
    // times gives 1.
    int count;
};
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

// A repeated number turns its toggle back. In the last row 3, 2, 1 bring the count to 3, the next
// 2 drops it to 2, and the final 2 restores it to 3.
const PressCase kPresses[] = {
    {"None", {}, 0},
    {"One", {2}, 1},
    {"Two", {1, 3}, 2},
    {"AllThree", {1, 2, 3}, 3},
    {"OneOnOffOn", {1, 1, 1}, 1},
    {"AllThreeThenOneOff", {1, 2, 3, 2}, 2},
    {"AllThreeOffAndOnAgain", {3, 2, 1, 2, 2}, 3},
};

class PanelToggles : public ConsentPanel, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PanelToggles, TheButtonIsClickableExactlyWhileAllThreeAreOn) {
    ShowAsTheBootstrapDoes();
    for (int i : GetParam().presses) toggle(i)->Press();
    GPDRpanelManager* m = GPDRpanelManager::instance();
    // The controller keeps its own running count, so the toggles are counted separately below to
    // show that the two have not drifted apart.
    EXPECT_EQ(m->activeButton, GetParam().count);
    int on = 0;
    for (int i = 1; i <= 3; ++i) on += toggle(i)->isOn();
    EXPECT_EQ(on, GetParam().count) << "the count follows the toggles";
    EXPECT_EQ(play()->interactable(), GetParam().count == 3);

    // The button is pressed in every row, also while it is disabled. With two toggles on, the
    // press must leave accepted_ at 0, the panel up and the store Unsettled.
    play()->Press();
    const bool confirmed = GetParam().count == 3;
    EXPECT_EQ(accepted_, confirmed ? 1 : 0);
    EXPECT_EQ(panel()->activeSelf(), !confirmed);
    EXPECT_EQ(GdprConsent::Current(), confirmed ? State::Applies : State::Unsettled);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelToggles, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentPanel, ConfirmingRunsEveryCallbackWritesTheKeysAndHidesThePanel) {
    ShowAsTheBootstrapDoes();
    int second = 0;
    // A second listener joins the one added by the helper. It looks at the panel from inside the
    // callback, which is the one moment where the order of callbacks and hiding shows.
    GPDRpanelManager::instance()->ValidateCallback.AddListener([&] {
        ++second;
        EXPECT_TRUE(panel()->activeSelf()) << "callbacks run before the panel goes";
    });
    for (int i = 1; i <= 3; ++i) toggle(i)->Press();
    play()->Press();
    EXPECT_EQ(accepted_, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("GDPRAnswered", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("NeedGDPR", -1), 1);
    EXPECT_TRUE(GdprConsent::Answered());
    // Further frames must not run the callbacks again.
    Frames(3);
    EXPECT_EQ(accepted_, 1);
}

TEST_F(ConsentPanel, ConfirmingWithNothingRegisteredSettlesNothingAndKeepsThePanelUp) {
    // ShowGDPR is called directly, without the helper, so ValidateCallback has no listener.
    // Confirming then logs an error and leaves the panel up, since nobody has saved the choice.
    VornixGdpr::instance()->ShowGDPR();
    for (int i = 1; i <= 3; ++i) toggle(i)->Press();
    play()->Press();
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_EQ(Count(LogLevel::Error, "\"ValidateCallback\""), 1u);
    EXPECT_EQ(GdprConsent::Current(), State::Unsettled);
}

TEST_F(ConsentPanel, ASecondCopyDestroysItselfAndShowActsOnTheFirst) {
    GameObject* second = Place("Kit/VornixGdpr");
    Frame();
    // Only the two components are gone from the second copy. Its object and its hidden panel
    // remain, which is why they can still be looked up at the end.
    EXPECT_EQ(second->GetComponent<VornixGdpr>(), nullptr);
    EXPECT_EQ(second->GetComponent<VornixAppTrackingTransparency>(), nullptr);
    ASSERT_EQ(VornixGdpr::instance(), root_->GetComponent<VornixGdpr>());
    VornixGdpr::instance()->ShowGDPR();
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_FALSE(second->transform()->Find("GDPRpanel")->gameObject()->activeSelf());
}

TEST_F(ConsentPanel, APanelWithoutItsFieldsSaysWhichIsMissing) {
    GameObject* bare = GameObject::Create("Bare");
    auto* m = bare->AddComponent<GPDRpanelManager>();
    // The count goes up even though there is no button to enable. The missing field is reported in
    // the log and does not stop the call.
    m->CheckToggle(true);
    EXPECT_EQ(m->activeButton, 1);
    EXPECT_EQ(Count(LogLevel::Error, "'Bare': field \"PlayButton\" is not set"), 1u);

    VornixGdpr* gdpr = VornixGdpr::instance();
    gdpr->GDPRpanel = nullptr;
    gdpr->ShowGDPR();
    EXPECT_EQ(Count(LogLevel::Error, "field \"GDPRpanel\" is not set"), 1u);
}

}  // namespace
}  // namespace quill::test
