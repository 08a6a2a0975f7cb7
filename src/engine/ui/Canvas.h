#pragma once
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Screen.h"
#include "engine/scene/Component.h"

namespace quill {

// A screen-space overlay: the root of a UI tree. A root canvas (one with no canvas above it)
// covers the whole screen; its object's Transform is placed so that world units below it are
// screen pixels (origin bottom-left), scaled by the canvas scale factor. Canvases draw in
// `sortingOrder`, then in scene order; nested canvases draw with their root.
class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    Canvas();

    int sortingOrder = 0;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // used by ConstantPixelSize
    Vector2 referenceResolution{1280, 720};
    // 0 scales with the screen width, 1 with its height, between blends the two (log average).
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit.
    float effectiveScaleFactor() const;
    // The canvas area in its own units, centred on its pivot (root canvases).
    Rect rect() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Places the Transform of a root canvas on the screen (position, no rotation, scale).
    void ApplyToTransform() const;

    // The screen the UI lays out on, in pixels: the one `Screen` holds for cameras too.
    static Vector2 screenSize() { return {float(Screen::width), float(Screen::height)}; }
    static void SetScreenSize(Vector2 size);
};

}  // namespace quill
