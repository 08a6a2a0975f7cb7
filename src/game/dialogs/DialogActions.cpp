/*
 * Gives the in-game dialogs one shared way to leave, reload, show ads and reach the scene's
 * controller. Failures are handled in two ways: a missing ad gateway or scene loader is logged and
 * the action skipped, while a missing NGameController throws, since its callers get a reference
 * and not a pointer.
 */
#include "game/dialogs/DialogActions.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/ConfigManager.h"
#include "game/mission/NGameController.h"
#include "kit/ads/VornixMax.h"
#include "packages/sceneloader/SceneLoader.h"

namespace quill {

namespace {
// The gateway, or null with an error: a dialog then opens without its ad.
ConfigManager* Gateway(const char* what) {
    // Callers have to test the result, and each call made without a gateway logs the error again.
    ConfigManager* gateway = ConfigManager::_instance.get();
    if (!gateway) Debug::LogError(std::string("Dialogs: no ConfigManager for ") + what);
    return gateway;
}
}  // namespace

void DialogActions::GoToMenu() {
    SceneLoader* loader = SceneLoader::GetCurrent();
    if (!loader) {
        Debug::LogError("Dialogs: no SceneLoader to open garage_scene");
        return;
    }
    loader->LoadScene("garage_scene");
}

void DialogActions::ReloadScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void DialogActions::ShowInterstitial() {
    if (ConfigManager* gateway = Gateway("the interstitial")) gateway->ShowInterstitial();
}

void DialogActions::ShowStaticInterstitial() {
    if (ConfigManager* gateway = Gateway("the static interstitial"))
        gateway->ShowStaticInterstitial();
}

bool DialogActions::ShowAdOnPause() {
    ConfigManager* gateway = Gateway("ShowAdOnPause");
    // The null test comes first, so without a gateway the switch reads as off.
    return gateway && gateway->ShowAdOnPause;
}

bool DialogActions::ShowNewRvButton() {
    ConfigManager* gateway = Gateway("ShowNewRvButton");
    return gateway && gateway->ShowNewRvButton;
}

NGameController& DialogActions::Controller(const Component& owner) {
    NGameController* controller = NGameController::Instance.get();
    if (!controller)
        throw std::invalid_argument(owner.typeName() + " on '" + owner.name() +
                                    "': no NGameController in the scene");
    return *controller;
}

bool DialogActions::RewardEarned(const std::string& status) {
    Debug::Log("Success Status " + status);
    // A status that is neither "fail" nor "success" gets no line of its own but still counts as
    // not earned.
    if (status == "fail") Debug::Log("Rewarded Vide Fail");
    return status == "success";
}

void DialogActions::RequestRewarded(AdCallback callback) {
    // The callback is handed on by move, so the parameter must not be used after this call.
    VornixMax::ShowRewarded(std::move(callback), "gained", 100);
}

}  // namespace quill
