#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"
#include "engine/ui/Text.h"

namespace quill {

// Types a panel's text letter by letter with a typing sound whenever the panel opens.
class AutoType : public Behaviour {
public:
    float letterPause = 0.2f;
    Ref<Text> messageText;
    Ref<AudioSource> audioSource;
    std::string message;
    int32_t count = 0;

    void OnEnable() override;
    // Grows the panel to full height over 1 s and types `message`.
    void OpenPanel();

private:
    Routine TypeText();
};

}  // namespace quill
