/*
 * Keeps the coin label in step with the stored balance and answers the menu's buttons. On enable
 * the first-run grant comes before the label is drawn, so the first visit already shows the
 * granted coins. Balance changes made through this class redraw the label at once; a change made
 * directly on CoinBalance shows only after UpdateEarning runs again.
 */
#include "game/session/NMainMenu.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/ads/ConfigManager.h"
#include "game/session/CoinBalance.h"
#include "game/session/MenuLinks.h"
#include "game/session/PrefKeys.h"
#include "game/session/StoreLinks.h"

namespace quill {

void NMainMenu::Awake() {
    Instance = this;
}

void NMainMenu::OnEnable() {
    RunFirstTime();
    UpdateEarning();
}

void NMainMenu::AddEarning(int addition) {
    CoinBalance::Add(addition);
    UpdateEarning();
}

void NMainMenu::DetuctEarning(int detuction) {
    // Nothing bounds the balance below.
    CoinBalance::Add(-detuction);
    UpdateEarning();
}

void NMainMenu::UpdateEarning() {
    // The text is rebuilt from CoinBalance with no cached copy, so a balance of 250 reads "$250".
    earningText->text = "$" + std::to_string(CoinBalance::Get());
}

void NMainMenu::RunFirstTime() {
    // The key's presence marks the grant as done, whatever its value, so later enables return
    // here.
    if (PlayerPrefs::HasKey(PrefKeys::FirstTime)) return;
    PlayerPrefs::SetInt(PrefKeys::FirstTime, PrefKeys::kFlagValue);
    // Set replaces the balance where Add would raise it, so the first run starts at 100.
    CoinBalance::Set(kFirstRunCoins);
    UpdateEarning();
}

void NMainMenu::RateUS() {
    Application::OpenURL(StoreLinks::ThisApp());
}

void NMainMenu::MoreApps() {
    Application::OpenURL(MenuLinks::Get().moreAppsLink);
}

void NMainMenu::OpenPrivacyPolicyLink() {
    Application::OpenURL(MenuLinks::Get().privacyPolicyLink);
}

void NMainMenu::ShowAd() {
    if (ConfigManager::_instance->ShowFirstInter)
        ConfigManager::_instance->ShowStaticInterstitial();
}

namespace {
Registration<NMainMenu, Behaviour> nMainMenuType("NMainMenu", [](auto& t) {
    t.StaticField("Instance", &NMainMenu::Instance);
    t.Field("earningText", &NMainMenu::earningText);
    t.Method("AddEarning", &NMainMenu::AddEarning);
    t.Method("DetuctEarning", &NMainMenu::DetuctEarning);
    t.Method("UpdateEarning", &NMainMenu::UpdateEarning);
    t.Method("RunFirstTime", &NMainMenu::RunFirstTime);
    t.Method("RateUS", &NMainMenu::RateUS);
    t.Method("MoreApps", &NMainMenu::MoreApps);
    t.Method("OpenPrivacyPolicyLink", &NMainMenu::OpenPrivacyPolicyLink);
    t.Method("ShowAd", &NMainMenu::ShowAd);
});
}  // namespace

}  // namespace quill
