#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"

namespace quill {

// The part of a Filled image that shows, as convex polygons in the image's unit square ((0,0)
// bottom-left, (1,1) top-right); the drawer maps them through the image's corners. Origins as
// the inspector numbers them: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 90
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the pivot corner); radial 180 and 360
// 0 bottom, then 180: 1 left, 2 top, 3 right, and 360: 1 right, 2 top, 3 left. Radial fills
// sweep from the origin's side, clockwise or not, by the angle fillAmount of their range.
class ImageFill {
public:
    using Polygon = std::vector<Vector2>;

    static std::vector<Polygon> Shape(Image::FillMethod method, int origin, float amount,
                                      bool clockwise);
    // Area of a simple polygon (either winding).
    static float Area(const Polygon& polygon);
};

}  // namespace quill
