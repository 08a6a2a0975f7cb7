#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

struct ImDrawList;

namespace quill {

// The game's built-in pictures: icons and the touch controls' wheel and pedals, drawn as vector
// shapes so they stay sharp at any size. An Image whose sprite names one ("Icons/Pause",
// "SteeringWheel", ...) is drawn as that picture in its colour instead of a filled rectangle.
class VectorSprites {
public:
    static bool Has(const std::string& sprite);
    static const std::vector<std::string>& Names();
    // `corners`: the image's bottom-left, top-left, top-right and bottom-right in ImGui's screen
    // coordinates (y down), so rotated images turn their picture with them.
    static void Draw(ImDrawList& list, const std::string& sprite,
                     const std::array<Vector2, 4>& corners, unsigned int color);
};

}  // namespace quill
