// The shipped dialog templates: every button calls its dialog's `Buttons` with a command the
// dialog knows, the references are set, and clicks work on an instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ConfigManager.h"
#include "game/dialogs/FuelDialogScript.h"
#include "game/dialogs/GamePausedDialog.h"
#include "game/dialogs/MissionCompletedDialog.h"
#include "game/dialogs/TimeOverDialog.h"

namespace quill::test::dialogs {
namespace {

// Instantiates the shipped dialog templates and checks that their wiring matches the code. The
// table-driven test finds each dialog component by its registered type, walks its reflected fields
// for missing references and collects the commands its buttons send, to compare with the case's
// set. The click tests then press real buttons by their path in the instance and follow the effect
// on panels and saved money. World, preferences, time scale and volume are global, so the fixture
// cleans up around each test.
struct TemplateCase {
    std::string path;
    std::string component;
    std::set<std::string> commands;    // what its buttons send
    std::set<std::string> unset = {};  // references the scene leaves empty for now
};
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.path;
}

class Templates : public ::testing::TestWithParam<TemplateCase> {
protected:
    // Clears before the test as well as after it, so saved earnings left by other code cannot
    // change the amounts checked here.
    void SetUp() override {
        World::Get().Reset();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        World::Get().Reset();
        Resources::Clear();
        PlayerPrefs::DeleteAll();
        // An opened dialog may have changed speed and volume, and resetting the world is not
        // relied on to restore these two globals.
        Time::timeScale = 1;
        AudioListener::volume = 1;
    }
};

TEST_P(Templates, EveryButtonSendsAKnownCommandToItsDialog) {
    const TemplateCase& c = GetParam();
    GameObject* tpl = Resources::Load(c.path);
    ASSERT_NE(tpl, nullptr);
    GameObject* go = Instantiate(tpl);
    const TypeInfo* type = TypeRegistry::Find(c.component);
    ASSERT_NE(type, nullptr);
    // Starts with the first component found, so that if no component has the wanted type the check
    // after the loop reports a mismatch. Passing true includes inactive objects, which is needed
    // because the dialog is closed.
    Component* dialog = go->GetComponentInChildren<Component>(true);
    for (Component* comp : go->GetComponentsInChildren<Component>(true))
        if (comp->type() == type) dialog = comp;
    ASSERT_EQ(dialog->type(), type);
    EXPECT_FALSE(dialog->gameObject()->activeSelf()) << "closed until something opens it";
    // Every object reference of the dialog is set and inside the instance.
    for (const FieldInfo& f : type->fields) {
        // Static fields do not belong to this instance, and events hold calls rather than a
        // reference.
        if (f.isStatic || f.type.kind == FieldType::Kind::Event) continue;
        const Value v = f.get(dialog);
        if (v.kind != Value::Kind::Object) continue;
        // Works in both directions: a reference must resolve to a live object unless its name is
        // in `unset`, and a name listed there must really be empty. Filling such a reference
        // therefore means removing it from the case.
        EXPECT_EQ(Object::FindById(v.id) != nullptr, !c.unset.count(f.name)) << f.name;
    }
    std::set<std::string> sent;
    for (Button* b : go->GetComponentsInChildren<Button>(true))
        for (const PersistentCall& call : b->onClick.calls) {
            // Buttons inside the template may also serve other components; those calls are not
            // commands of this dialog.
            if (call.target != dialog->GetInstanceID()) continue;
            EXPECT_EQ(call.method, "Buttons") << b->name();
            sent.insert(call.arg.s);
        }
    // Comparing whole sets catches a missing command as well as an extra one. Two buttons that
    // send the same command count once.
    EXPECT_EQ(sent, c.commands);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, Templates,
    ::testing::Values(
        TemplateCase{"Dialogs/MissionCompleteDialog",
                     "MissionCompletedDialog",
                     {"GoToMenu", "Next", "WatchVideoAd"}},
        TemplateCase{
            "Dialogs/TimeOverDialog", "TimeOverDialog", {"GoToMenu", "Restart", "WatchAd"}},
        TemplateCase{"Dialogs/MissionFailedDialog", "MissionFailedDialog", {"GoToMenu", "Restart"}},
        TemplateCase{"Dialogs/RepairDialog", "RepairDialog", {"GoToMenu", "Restart", "WatchAd"}},
        TemplateCase{"Dialogs/DrownedDialog", "DrownedDialog", {"GoToMenu", "Restart", "WatchAd"}},
        TemplateCase{"Dialogs/GamePausedDialog",
                     "GamePausedDialog",
                     {"Resume", "Settings", "Restart", "GoToMenu"}},
        TemplateCase{"Dialogs/FuelDialog",
                     "FuelDialogScript",
                     {"Open", "Plus", "Minus", "Fill", "Cancel", "FreeCash"}},
        TemplateCase{"Dialogs/ObjectiveDialog", "ObjectiveDialog", {}},
        TemplateCase{"Dialogs/RewardedVideoCoin", "RewardedVideoCoin", {}}),
    [](const auto& info) {
        // Test names may not contain a slash, so only the part after it is kept:
        // "Dialogs/FuelDialog" becomes "FuelDialog".
        std::string n = info.param.path.substr(info.param.path.find('/') + 1);
        return n;
    });

using TemplateClicks = Templates;

TEST_F(TemplateClicks, TheFuelButtonOpensThePanelAndItsButtonsBuy) {
    PlayerPrefs::SetInt("PlayerEarning", 300);
    GameObject* go = Instantiate(Resources::Load("Dialogs/FuelDialog"));
    auto press = [&](const std::string& path) {
        Transform* t = go->transform()->Find(path);
        // A failed ASSERT leaves only this lambda, which avoids the null access; the test itself
        // carries on with its next step.
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<Button>()->Press();
    };
    auto* panel = go->GetComponentInChildren<FuelDialogScript>(true);
    press("FuelButton");
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->userEarningText->text, "$300");
    press("FuelPanel/Plus");
    press("FuelPanel/Plus");
    EXPECT_EQ(panel->fuelFillingText->text, "200");
    press("FuelPanel/FreeCash");
    EXPECT_TRUE(go->transform()->Find("QuillRewardedAdDialog")->gameObject()->activeSelf());
    press("FuelPanel/Fill");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Two presses of Plus ask for 200, and filling takes the same amount from the earnings: 300 -
    // 200 = 100.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 100);
}

TEST_F(TemplateClicks, ThePauseDialogsSettingsOpenOverItAndOkClosesThem) {
    auto* gateway = GameObject::Create("AdGateway")->AddComponent<ConfigManager>();
    // Switched off before the dialog is activated, so that opening it asks for no ad.
    gateway->ShowAdOnPause = false;
    GameObject* go = Instantiate(Resources::Load("Dialogs/GamePausedDialog"));
    go->SetActive(true);
    auto press = [&](const std::string& path) {
        Transform* t = go->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<Button>()->Press();
    };
    GameObject* settings = go->transform()->Find("SettingsDialog")->gameObject();
    press("Panel/Settings");
    EXPECT_TRUE(settings->activeSelf());
    // Ok must close only the settings; the pause dialog under them stays open.
    press("SettingsDialog/Ok");
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(TemplateClicks, MissingSceneReferencesAreNamedWhenADialogOpens) {
    std::vector<std::string> errors;
    const int capture = Debug::AddCapture([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    GameObject* complete = Instantiate(Resources::Load("Dialogs/MissionCompleteDialog"));
    complete->SetActive(true);  // a scene without the gameplay controller
    GameObject* timeOver = Instantiate(Resources::Load("Dialogs/TimeOverDialog"));
    // Cleared before activation, because the missing reference is reported when the dialog opens.
    timeOver->GetComponent<TimeOverDialog>()->backGroundRectTrans = nullptr;
    timeOver->SetActive(true);
    // The capture writes to the local `errors` by reference, so it must be removed before the test
    // returns.
    Debug::RemoveCapture(capture);
    // Searches for a part of each line, so any text logged around the message does not matter. The
    // expected names end in "(Clone)" because the dialogs are instances of a template.
    auto has = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != e.npos; });
    };
    EXPECT_TRUE(
        has("MissionCompletedDialog on 'MissionCompleteDialog(Clone)': no NGameController"));
    EXPECT_TRUE(has("TimeOverDialog on 'TimeOverDialog(Clone)': backGroundRectTrans is not set"));
    // The preferences were wiped in SetUp, so 0 means that no reward was written.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 0) << "nothing paid without the controller";
}

TEST_F(TemplateClicks, TheMissionCompleteDialogStartsTransparentWithTheOldRewardedButton) {
    GameObject* go = Instantiate(Resources::Load("Dialogs/MissionCompleteDialog"));
    auto* d = go->GetComponent<MissionCompletedDialog>();
    // The dialog is not opened here, so these are the states stored in the template. `activeSelf`
    // reads each button's own flag, whatever its parents are.
    EXPECT_TRUE(d->rvButtonOld->activeSelf());
    EXPECT_FALSE(d->rvButtonNew->activeSelf());
    EXPECT_FALSE(d->resetButton->activeSelf());
    EXPECT_TRUE(d->nextButton->activeSelf());
}

}  // namespace
}  // namespace quill::test::dialogs
