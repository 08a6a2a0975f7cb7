/*
 * Pushes the translation of one term to its listeners. Enabling subscribes to language changes and
 * applies once, and disabling unsubscribes, so a disabled component catches up when it is enabled
 * again.
 */
#include "packages/localization/Localize.h"

#include "packages/localization/LocalizationManager.h"

namespace quill {

void Localize::SetTerm(const std::string& newTerm) {
    term = newTerm;
    // While disabled the term is just stored; OnEnable applies it.
    if (isActiveAndEnabled()) Apply();
}

void Localize::Apply() {
    translation_ = LocalizationManager::Get(term);
    Value arg = Value::String(translation_);
    onLocalize.Invoke(&arg);
}

void Localize::OnEnable() {
    // The listener holds a Ref and checks it, so a call after this component is gone does nothing.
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
