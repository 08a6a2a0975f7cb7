/*
 * Works out how many screen pixels one canvas unit covers, and derives from that the canvas's own
 * area and the placement of its Transform. The screen size is static state in Screen and is read
 * on each call, so a new size shows in the next result with no cached value to refresh.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene/Transform.h"
#include "engine/ui/UiGraphics.h"

namespace quill {

Canvas::Canvas() {
    UiGraphics::InstallFrameHook();
}

float Canvas::effectiveScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blend in log space so that doubling one side and halving the other cancels out.
    float logW = std::log2(screenSize().x / referenceResolution.x);
    // For a 2560x720 screen and a 1280x720 reference, logW is 1 and logH is 0, so a match of 0.5
    // gives 2^0.5, about 1.41.
    float logH = std::log2(screenSize().y / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

Rect Canvas::rect() const {
    float s = effectiveScaleFactor();
    float w = screenSize().x / s, h = screenSize().y / s;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

// The search starts at the parent so that this canvas does not find itself.
bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Climbs to the top without stopping at the first canvas found, so the outermost one wins.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::ApplyToTransform() const {
    Transform* t = transform();
    if (!t) return;
    float s = effectiveScaleFactor();
    Vector3 centre{screenSize().x * 0.5f, screenSize().y * 0.5f, 0};
    // Each setter runs only on a difference, so repeated calls with an unchanged screen write
    // nothing.
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Quaternion::identity()) t->SetRotation(Quaternion::identity());
    if (t->localScale() != Vector3{s, s, s}) t->SetLocalScale({s, s, s});
}

void Canvas::SetScreenSize(Vector2 size) {
    // Written as a negated test so that NaN, which fails each comparison, is rejected too.
    if (!(size.x > 0 && size.y > 0))
        throw std::invalid_argument("screen size must be positive, got " + std::to_string(size.x) +
                                    "x" + std::to_string(size.y));
    // Adding a half before the cast rounds to the nearest pixel: 1279.6 becomes 1280.
    Screen::width = int(size.x + 0.5f);
    Screen::height = int(size.y + 0.5f);
}

namespace {
Registration<Canvas, Component> canvasType("Canvas", [](auto& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("uiScaleMode", &Canvas::uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    t.Field("scaleFactor", &Canvas::scaleFactor);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.template ReadOnly<float>("effectiveScaleFactor",
                               [](const Canvas& c) { return c.effectiveScaleFactor(); });
});
}  // namespace

}  // namespace quill
