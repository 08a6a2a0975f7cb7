/*
 * Holds an editable text and the editing flag that lets typed input reach it. Typing, deleting and
 * setting from code all end in Change, which applies the limit, stores the text, refreshes label
 * and placeholder, and only then notifies. Press and submit open editing; a second submit or being
 * disabled closes it.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace quill {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters:
// an accented letter stored in two bytes counts once.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += !IsContinuation(c);
    return n;
}

// The first `limit` characters (UTF-8), never splitting one.
std::string FirstCharacters(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Cuts at the first byte of the character after the limit: "abc" with limit 2 stops at
        // index 2 and gives "ab".
        if (!IsContinuation(s[i]) && n++ == limit) return s.substr(0, i);
    }
    return s;
}

}  // namespace

void InputField::SetText(const std::string& text) {
    Change(text, true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    Change(text, false);
}

void InputField::Change(std::string text, bool notify) {
    if (characterLimit > 0) text = FirstCharacters(text, size_t(characterLimit));
    // Compared after the cut, so with limit 3 setting "abcd" over "abc" fires no event.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (!notify || !awake_) return;
    Value v = Value::String(text_);
    onValueChanged.Invoke(&v);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) label->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    editing_ = true;
}

void InputField::DeactivateInputField() {
    if (!editing_) return;
    // Cleared before the event, so a handler that calls this again returns at once.
    editing_ = false;
    Value v = Value::String(text_);
    onEndEdit.Invoke(&v);
}

void InputField::Press() {
    if (!IsActive() || !IsInteractable()) return;
    Select();
    ActivateInputField();
}

void InputField::OnSubmit() {
    if (editing_)
        DeactivateInputField();
    else
        ActivateInputField();
}

void InputField::OnTextInput(const std::string& typed) {
    if (!editing_ || readOnly) return;
    std::string add;
    for (char c : typed)
        if (c != '\n' && c != '\r') add += c;
    if (characterLimit > 0) {
        // The min keeps the unsigned subtraction from wrapping when the text is already over the
        // limit: limit 5 with 7 characters leaves room 0.
        size_t room =
            size_t(characterLimit) - std::min(size_t(characterLimit), CharacterCount(text_));
        add = FirstCharacters(add, room);
    }
    if (!add.empty()) SetText(text_ + add);
}

void InputField::OnDeleteBackward() {
    if (!editing_ || readOnly || text_.empty()) return;
    // Steps back to the character's lead byte, so a multi-byte character goes as a whole.
    size_t i = text_.size() - 1;
    while (i > 0 && IsContinuation(text_[i])) --i;
    SetText(text_.substr(0, i));
}

void InputField::Awake() {
    Selectable::Awake();
    // Change skips equal text, so a field whose text was never set gets its label and placeholder
    // state here.
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

namespace {
Registration<InputField, Selectable> inputFieldType("InputField", [](auto& t) {
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("readOnly", &InputField::readOnly);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.template Property<std::string>(
        "text", [](const InputField& f) { return f.text(); },
        [](InputField& f, const std::string& s) { f.SetText(s); });
    t.template ReadOnly<bool>("isFocused", [](const InputField& f) { return f.isFocused(); });
    t.Method("ActivateInputField", &InputField::ActivateInputField);
    t.Method("DeactivateInputField", &InputField::DeactivateInputField);
});
}  // namespace

}  // namespace quill
