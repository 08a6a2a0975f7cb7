/*
 * Clamps the fill amount and registers the image's fields by name for the type system.
 */
#include "engine/ui/Image.h"

namespace quill {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

namespace {
Registration<Image, Graphic> imageType("Image", [](auto& t) {
    t.Field("sprite", &Image::sprite);
    // The names stand in the order of the enum's values, so keep both lists in step.
    t.Field("type", &Image::type, {"Simple", "Sliced", "Tiled", "Filled"});
    t.Field("fillMethod", &Image::fillMethod,
            {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    // Uses the setter instead of the bare member, so a written 1.5 is stored as 1.
    t.template Property<float>(
        "fillAmount", [](const Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
});
}  // namespace

}  // namespace quill
