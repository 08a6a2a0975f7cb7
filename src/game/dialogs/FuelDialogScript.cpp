/*
 * Stages a purchase on working copies and charges the stored balance only when Fill runs. Buttons
 * is the way in: activating the object runs OnEnable, which loads the balance into earning, and
 * Plus and Minus then shift coins between earning and fuelAmount. Fill and Cancel both close by
 * deactivating the object, so OnDisable is where the amounts are cleared and time returns to
 * normal speed.
 */
#include "game/dialogs/FuelDialogScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/dialogs/DialogActions.h"
#include "game/session/CoinBalance.h"
#include "packages/localization/LocalizationManager.h"

namespace quill {

void FuelDialogScript::OnEnable() {
    AudioSource& sound = DialogActions::Need(*this, audioSource, "audioSource");
    sound.loop = false;
    sound.clip = fuelRefill;
    earning = CoinBalance::Get();
    DialogActions::Need(*this, userEarningText, "userEarningText").text =
        "$" + std::to_string(earning);
    DialogActions::Need(*this, fuelFillingText, "fuelFillingText").text = "0";
    Time::timeScale = kSlowScale;
}

void FuelDialogScript::OnDisable() {
    // Cancelling needs no refund, since Plus took coins only from the working copy.
    earning = 0;
    fuelAmount = 0;
    Time::timeScale = 1;
}

void FuelDialogScript::Buttons(const std::string& name) {
    if (name == "Open")
        gameObject()->SetActive(true);
    else if (name == "Plus")
        Plus();
    else if (name == "Minus")
        Minus();
    else if (name == "Fill")
        Fill();
    else if (name == "Cancel")
        gameObject()->SetActive(false);
    else if (name == "FreeCash")
        DialogActions::Need(*this, quillRewardedAdDialog, "quillRewardedAdDialog").SetActive(true);
}

void FuelDialogScript::Plus() {
    Text& filling = DialogActions::Need(*this, fuelFillingText, "fuelFillingText");
    // With earning at 250, two presses leave 50 and a fuelAmount of 200; the third changes nothing
    // and shows the translated "Max" with 200. A full gauge gives the same text, so "Max" can also
    // mean too few coins.
    if (earning < kStep || tempFuel >= kGaugeFull) {
        filling.text = LocalizationManager::Translate("Max") + " " + std::to_string(fuelAmount);
        return;
    }
    earning -= kStep;
    DialogActions::Need(*this, userEarningText, "userEarningText").text =
        "$" + std::to_string(earning);
    fuelAmount += kStep;
    tempFuel += kGaugeStep;
    filling.text = std::to_string(fuelAmount);
}

void FuelDialogScript::Minus() {
    // Keeps fuelAmount from going below zero, so no more coins come back than Plus moved.
    if (fuelAmount < kStep) return;
    earning += kStep;
    DialogActions::Need(*this, userEarningText, "userEarningText").text = std::to_string(earning);
    fuelAmount -= kStep;
    tempFuel -= kGaugeStep;
    DialogActions::Need(*this, fuelFillingText, "fuelFillingText").text =
        std::to_string(fuelAmount);
}

void FuelDialogScript::Fill() {
    Time::timeScale = 1;
    if (fuelAmount >= 1) {
        // The sound outlives the panel: its source sits outside it.
        DialogActions::Need(*this, audioSource, "audioSource").PlayOneShot(fuelRefill);
        // Subtracting the amount, instead of storing earning, keeps coins that reached the balance
        // while the panel was open. It must come before the deactivation below, because OnDisable
        // zeroes fuelAmount.
        CoinBalance::Add(-fuelAmount);
    }
    gameObject()->SetActive(false);
}

namespace {
Registration<FuelDialogScript, Behaviour> fuelDialogScriptType("FuelDialogScript", [](auto& t) {
    t.Field("userEarningText", &FuelDialogScript::userEarningText);
    t.Field("fuelFillingText", &FuelDialogScript::fuelFillingText);
    t.Field("earning", &FuelDialogScript::earning);
    t.Field("fuelAmount", &FuelDialogScript::fuelAmount);
    t.Field("audioSource", &FuelDialogScript::audioSource);
    t.Field("fuelRefill", &FuelDialogScript::fuelRefill);
    t.Field("warningClip", &FuelDialogScript::warningClip);
    t.Field("tempFuel", &FuelDialogScript::tempFuel);
    t.Field("quillRewardedAdDialog", &FuelDialogScript::quillRewardedAdDialog);
    t.Method("Buttons", &FuelDialogScript::Buttons);
});
}  // namespace

}  // namespace quill
