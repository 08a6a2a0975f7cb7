/*
 * Looks a term up through LocalizationManager and hands the result to the Text beside it and to
 * the event's listeners. Enabling subscribes to language changes and applies at once; disabling
 * unsubscribes.
 */
#include "packages/localization/Localize.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"

namespace quill {

void Localize::SetTerm(const std::string& newTerm) {
    term = newTerm;
    if (isActiveAndEnabled()) Apply();
}

void Localize::Show(Text& text, const std::string& termOrText) {
    if (Localize* l = text.gameObject()->GetComponent<Localize>()) {
        // KeyOf turns a source text into its key, because Apply uses Get, which knows only keys. A
        // disabled Localize just stores the key, so the text is set directly below.
        l->SetTerm(LocalizationManager::KeyOf(termOrText));
        if (l->isActiveAndEnabled()) return;
    }
    text.text = LocalizationManager::Translate(termOrText);
}

void Localize::Apply() {
    translation_ = LocalizationManager::Get(term);
    if (Text* text = gameObject()->GetComponent<Text>()) text->text = translation_;
    Value arg = Value::String(translation_);
    onLocalize.Invoke(&arg);
}

void Localize::OnEnable() {
    // The listener holds a Ref rather than `this`, and does nothing once the Ref gives null.
    Ref<Localize> self(this);
    listener_ = LocalizationManager::onLanguageChanged().AddListener([self] {
        if (Localize* l = self.get()) l->Apply();
    });
    Apply();
}

void Localize::OnDisable() {
    LocalizationManager::onLanguageChanged().RemoveListener(listener_);
    listener_ = 0;
}

namespace {
Registration<Localize, Behaviour> localizeType("Localize", [](auto& t) {
    t.Field("term", &Localize::term);
    t.Field("onLocalize", &Localize::onLocalize);
    t.template ReadOnly<std::string>("translation",
                                     [](const Localize& l) { return l.translation(); });
    t.Method("SetTerm", &Localize::SetTerm);
    t.Method("Apply", &Localize::Apply);
});
}  // namespace

}  // namespace quill
