#pragma once
#include <set>

#include "engine/scene/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "packages/vehicle/KestroMobileInput.h"

namespace quill {

// An on-screen pedal or steering button: held by any finger on it, its value eases towards 1
// at `sensitivity` per second and back to 0 at `gravity` per second (0 = at once), and goes to
// KestroMobileInput as its `button`. Switched off or hidden, it lets go.
class KestroTouchButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    KestroMobileInput::Button button = KestroMobileInput::Button::Gas;
    float sensitivity = 5;
    float gravity = 10;

    bool pressed() const { return !pointers_.empty(); }
    float value() const { return value_; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

private:
    std::set<int> pointers_;
    float value_ = 0;
};

}  // namespace quill
