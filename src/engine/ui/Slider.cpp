/*
 * Keeps a value between two limits and shows it through a fill and a handle. Pointer presses and
 * drags become a fraction along the slider's area, which goes through SetNormalizedValue and
 * SetValue into Set, where scripts' changes end up too. Set stores the value, redraws and then
 * notifies, while UpdateVisuals turns the value back into a fraction for the anchors or the fill
 * amount.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace quill {

namespace {
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // The limits may be given in either order; Clamp needs them sorted.
    float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // An unchanged value raises no event, which also ends the loop when a listener sets the same
    // value again.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Checked after the redraw, so quiet changes still show. Listeners run last and find the new
    // value in place.
    if (!notify || !awake_) return;
    Value arg = Value::Float(v);
    onValueChanged.Invoke(&arg);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Swapped limits work, as both differences change sign:
    // from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(direction);
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(t);
        } else {
            Vector2 lo = Vector2::zero(), hi = Vector2::one();
            // At t = 0.3 a reversed fill spans 0.7 to 1 of its parent, a normal one 0 to 0.3.
            if (Reversed(direction))
                lo[axis] = 1 - t;
            else
                hi[axis] = t;
            fill->SetAnchorMin(lo);
            fill->SetAnchorMax(hi);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        // Both anchors meet along the axis, so there the handle's length is its sizeDelta; across
        // it, the anchors span the parent.
        lo[axis] = hi[axis] = Reversed(direction) ? 1 - t : t;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // Measured along the area the handle or the fill moves in.
    const RectTransform* area = GetComponent<RectTransform>();
    // The handle's parent is preferred, then the fill's; the slider's own rectangle serves when
    // neither part has a parent with a RectTransform.
    for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
        Transform* p = part ? part->transform()->parent() : nullptr;
        if (auto* rt = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr) {
            area = rt;
            break;
        }
    }
    Vector2 local;
    if (!area ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, nullptr, &local))
        return;
    int axis = AxisOf(direction);
    Rect r = area->rect();
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // The local point is relative to the pivot, so the near edge is subtracted first. An area from
    // -100 to 100 with the pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed. A pointer
    // beyond an end gives that end.
    float t = Mathf::Clamp01((local[axis] - (axis == 0 ? r.x : r.y)) / size);
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // Asked again because the base handler returns early without telling, and taking the focus may
    // have run other code.
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (IsActive() && IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::Awake() {
    Selectable::Awake();
    // The limits, direction and part references are plain fields that redraw nothing when set, so
    // the parts are lined up here.
    UpdateVisuals();
}

namespace {
Registration<Slider, Selectable> sliderType("Slider", [](auto& t) {
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction,
            {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("onValueChanged", &Slider::onValueChanged);
    // Registered after the limits and wholeNumbers, because SetValue clamps and rounds by whatever
    // they hold at that moment; a copy that set the value earlier could have it cut to the old
    // limits.
    t.template Property<float>(
        "value", [](const Slider& s) { return s.value(); },
        [](Slider& s, float v) { s.SetValue(v); });
    t.template ReadOnly<float>("normalizedValue",
                               [](const Slider& s) { return s.normalizedValue(); });
});
}  // namespace

}  // namespace quill
