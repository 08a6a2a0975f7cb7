#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace quill {

class Canvas;
class RectTransform;

// Something a canvas draws: the base of images and texts. Drawn while its object is active and
// it is enabled; hit by pointers when `raycastTarget` is on.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas it is drawn on, or null.
    Canvas* canvas() const;

protected:
    Graphic() = default;
};

}  // namespace quill
