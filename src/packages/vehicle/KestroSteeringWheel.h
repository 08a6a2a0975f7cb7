#pragma once
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace quill {

// The on-screen steering wheel, on the wheel's image. A finger turns it about its centre by the
// angle it sweeps (clockwise steers right), up to `maximumSteeringAngle` degrees either way;
// a finger put down on the hub (within `deadRadius`) steers by sliding sideways instead, half
// the wheel's width to one side being a full turn. Let go, it returns to the centre at
// `returnSpeed` degrees per second. The image turns with it
// and the steer (angle / maximum) goes to KestroMobileInput.
class KestroSteeringWheel : public Behaviour,
                            public IPointerDownHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
public:
    float maximumSteeringAngle = 270;
    float returnSpeed = 400;
    // Fingers closer to the centre than this (pixels) do not turn it: their angle is noise.
    float deadRadius = 8;

    float angle() const { return angle_; }  // degrees, positive clockwise
    float steer() const;
    bool held() const { return pointer_ >= 0; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

private:
    Vector2 Centre() const;
    // Screen angle of the finger about the centre, degrees counter-clockwise; false if too close.
    bool FingerAngle(Vector2 screen, float& degrees) const;
    void Apply();

    int pointer_ = -1;
    float lastFinger_ = 0;
    bool hasFinger_ = false;
    // A finger that came down on the hub steers by sliding sideways instead of around.
    bool onHub_ = false;
    float hubX_ = 0;
    float angle_ = 0;
};

}  // namespace quill
