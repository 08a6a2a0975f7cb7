#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

class Text;

// The language panel: shows the current language and switches to the one a button names. A
// language the localisation package does not offer opens `languageNotSupportDialog` and changes
// nothing. The package keeps the choice across runs by itself.
class ChangeLanguage : public Behaviour {
public:
    Ref<Text> languageName;
    Ref<GameObject> languageNotSupportDialog;

    void OnEnable() override;

    void Buttons(const std::string& newLanguage);
};

}  // namespace quill
