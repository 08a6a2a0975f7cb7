/*
 * Finds the RectTransform on its own object and asks that for the canvas, so a graphic without one
 * has no canvas either.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace quill {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

namespace {
Registration<Graphic, Component> graphicType("Graphic", [](auto& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
});
}  // namespace

}  // namespace quill
