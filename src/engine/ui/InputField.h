#pragma once
#include <string>

#include "engine/scene/Ref.h"
#include "engine/script/Event.h"
#include "engine/ui/Selectable.h"

namespace quill {

class Graphic;
class Text;

// A one-line text entry. It edits while it has the focus: typed text arrives through the
// EventSystem, submit or losing the focus ends the edit. Its text is shown in `textComponent`;
// `placeholder` is drawn only while the text is empty.
class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // in characters; 0 is no limit
    bool readOnly = false;
    Event onValueChanged;  // with the new text, on every change
    Event onEndEdit;       // with the text, when an edit ends

    const std::string& text() const { return text_; }
    // Cut to the character limit.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return editing_; }

    void ActivateInputField();
    // Ends the edit (onEndEdit runs) if one is going on.
    void DeactivateInputField();

    void Press() override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnSubmit() override;
    // New line characters are dropped: the field has one line.
    void OnTextInput(const std::string& text) override;
    void OnDeleteBackward() override;

    void Awake() override;
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;

private:
    void Change(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
    bool editing_ = false;
};

}  // namespace quill
