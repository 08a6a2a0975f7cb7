#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Camera;
class RectTransform;
class Text;

// The screen-edge indicator of a target: placed where the camera sees the target, kept at
// least `kEdge` pixels inside every screen edge. A target behind the camera gets the same
// clamp, on its mirrored projection.
class OnScreenTarget : public Behaviour {
public:
    static constexpr float kEdge = 50;

    Ref<Transform> target;
    Ref<Transform> player;
    Ref<Text> distanceText;
    Ref<RectTransform> onScreenIndicator;
    Ref<Camera> cam;
    float screenWidth = 0;
    float screenHeight = 0;
    double rotation = 0;  // degrees, of the target's screen point about the screen origin

    void OnEnable() override;
    void Update() override;
};

}  // namespace quill
