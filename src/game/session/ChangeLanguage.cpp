/*
 * Shows the current language's name when the panel opens and passes a pressed button's language to
 * LocalizationManager. The check for support comes first, so a refused language leaves both the
 * label and the setting alone.
 */
#include "game/session/ChangeLanguage.h"

#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"

namespace quill {

void ChangeLanguage::OnEnable() {
    languageName->text = LocalizationManager::currentLanguageName();
}

void ChangeLanguage::Buttons(const std::string& newLanguage) {
    // Matches ignoring the region part and skips disabled languages.
    if (!LocalizationManager::HasLanguage(newLanguage)) {
        languageNotSupportDialog->SetActive(true);
        return;
    }
    // Shows the name just as the button passed it; the next OnEnable replaces it with the
    // manager's own.
    languageName->text = newLanguage;
    LocalizationManager::SetCurrentLanguage(newLanguage);
}

namespace {
Registration<ChangeLanguage, Behaviour> changeLanguageType("ChangeLanguage", [](auto& t) {
    t.Field("languageName", &ChangeLanguage::languageName);
    t.Field("languageNotSupportDialog", &ChangeLanguage::languageNotSupportDialog);
    t.Method("Buttons", &ChangeLanguage::Buttons);
});
}  // namespace

}  // namespace quill
