#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"
#include "engine/ui/Image.h"

namespace quill {

// A blinking image: every 0.3 s while the object is active, `obj` is switched on or off.
class ActiveInActive : public Behaviour {
public:
    Ref<Image> obj;
    bool isActive = false;

    void OnEnable() override;

private:
    Routine Blink();
};

}  // namespace quill
