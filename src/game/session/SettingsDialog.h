#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "packages/vehicle/KestroControllerType.h"

namespace quill {

class RectTransform;

// The control settings: three buttons pick the vehicle kit's mobile controller type (steering
// wheel, touch buttons, tilt) and `highLighter` frames the one in use. The choice holds for the
// app run only. It can open over a paused game, so the frame jumps instead of sliding then.
class SettingsDialog : public Behaviour {
public:
    static constexpr float kMoveSeconds = 0.25f;

    Ref<RectTransform> backGroundRectTrans;
    Ref<RectTransform> highLighter;
    std::vector<Ref<RectTransform>> controllersPosition;

    void OnEnable() override;
    void Start() override;

    void Buttons(const std::string& name);
    void DisableDialog();

    // The frame's x over the button of a controller type: tilt 186, steering wheel -186, any
    // other (touch buttons, the joystick, the desktop types) 12.
    static float HighlighterX(KestroControllerType type);
    // The type a button name chooses ("Steering", "Buttons", "Accelerometer"), or none.
    static std::optional<KestroControllerType> ControllerFor(const std::string& name);

private:
    void MoveHighlighter(float x);
};

}  // namespace quill
