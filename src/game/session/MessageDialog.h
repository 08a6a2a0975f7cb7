#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

class Animator;
class Text;

// The generic message panel the mission scripts fill: a header and a message, shown and hidden
// by the animator triggers "Open" and "Close".
class MessageDialog : public Behaviour {
public:
    static inline Ref<MessageDialog> Instance;

    Ref<Animator> anim;
    Ref<GameObject> messangePanel;
    Ref<Text> headerText;
    Ref<Text> messageText;

    void Awake() override;

    void ShowMessage(const std::string& header, const std::string& message);
    void ClosePanel();
};

}  // namespace quill
