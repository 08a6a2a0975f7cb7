#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace quill {

class GameObject;
class Graphic;

// The UI as a drawer and the pointer hit test see it: every graphic of every active root canvas,
// in draw order (canvases by sortingOrder, then scene order; within a canvas parents before
// children, earlier siblings first, an object's components in order). Later items are on top.
class UiGraphics {
public:
    struct Item {
        enum class Kind { Image, Text };
        Kind kind = Kind::Image;
        const Graphic* graphic = nullptr;  // valid until objects are destroyed
        uint64_t graphicId = 0;
        GameObject* object = nullptr;
        int sortingOrder = 0;  // of its root canvas
        // Screen pixels, origin bottom-left: bottom-left, top-left, top-right, bottom-right
        // (rotated or scaled rectangles stay exact), and their bounds.
        std::array<Vector2, 4> corners{};
        Rect screenRect;
        // The graphic's colour times its control's tint, alpha times the canvas groups above.
        Color color;
        float groupAlpha = 1;
        // Image
        std::string sprite;
        Image::Type imageType = Image::Type::Simple;
        Image::FillMethod fillMethod = Image::FillMethod::Radial360;
        float fillAmount = 1;
        int fillOrigin = 0;
        bool fillClockwise = true;
        bool preserveAspect = false;
        // Text: runs with their colours treated like `color`; sizes in canvas units, so
        // multiply by pixelsPerUnit for pixels.
        std::vector<RichText::Run> runs;
        TextAnchor alignment = TextAnchor::UpperLeft;
        std::string font;
        float pixelsPerUnit = 1;
    };

    // What is visible now: graphics under a canvas group of alpha 0 are left out (they still
    // take pointers, as in the engine the game was made for).
    static std::vector<Item> Collect();

    // The topmost raycast target under a screen point, or null. Graphics whose raycastTarget is
    // off, or below a canvas group that does not block raycasts, are passed through.
    static GameObject* Raycast(Vector2 screen);
    // Every one under the point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screen);

    // Whether a press at the centre of `control`'s rectangle reaches it (nothing on top takes
    // it first); the centre, in screen pixels, goes to `centre` when given.
    static bool OnTop(GameObject& control, Vector2* centre = nullptr);

    // Brings every UI Transform in line with its layout (before each draw, tap and hit test).
    static void UpdateLayout();
    // The same, only if something the layout reads changed since it last ran: a rectangle's
    // anchors, pivot, size or anchored position, a UI Transform, which objects are there and
    // active, a canvas's scaling or the screen. Otherwise a layout would change nothing.
    // Returns whether it laid out.
    static bool UpdateLayoutIfChanged();
    // Registers UpdateLayoutIfChanged with the frame, before input (once; canvases call it
    // when made).
    static void InstallFrameHook();
};

}  // namespace quill
