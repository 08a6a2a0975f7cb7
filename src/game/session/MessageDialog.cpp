/*
 * Fills the panel's two texts through Localize and opens or closes it with animator triggers. The
 * panel whose Awake ran last is the one that Instance refers to.
 */
#include "game/session/MessageDialog.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "packages/localization/Localize.h"

namespace quill {

void MessageDialog::Awake() {
    Instance = this;
}

void MessageDialog::ShowMessage(const std::string& header, const std::string& message) {
    anim->SetTrigger("Open");
    Localize::Show(*headerText, header);
    Localize::Show(*messageText, message);
}

void MessageDialog::ClosePanel() {
    anim->SetTrigger("Close");
}

namespace {
Registration<MessageDialog, Behaviour> messageDialogType("MessageDialog", [](auto& t) {
    // LateCall::StaticInstance finds an object through a static field of exactly this name, so the
    // string must stay as it is for such callers.
    t.StaticField("Instance", &MessageDialog::Instance);
    t.Field("anim", &MessageDialog::anim);
    t.Field("messangePanel", &MessageDialog::messangePanel);
    t.Field("headerText", &MessageDialog::headerText);
    t.Field("messageText", &MessageDialog::messageText);
    t.Method("ShowMessage", &MessageDialog::ShowMessage);
    t.Method("ClosePanel", &MessageDialog::ClosePanel);
});
}  // namespace

}  // namespace quill
