#pragma once
#include "engine/scene/Ref.h"
#include "engine/script/Event.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Selectable.h"

namespace quill {

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along it. The fill rect
// (or a filled image on it) and the handle follow the value.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event onValueChanged;  // with the new value

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void Awake() override;
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);

    float value_ = 0;
};

}  // namespace quill
