#pragma once
#include <string>

#include "engine/core/Rect.h"

namespace quill {

// Where a rich-text link is on screen: its id and a rectangle in screen pixels, origin bottom
// left. A link broken over two lines has a box on each.
struct LinkBox {
    std::string id;
    Rect rect;
};

}  // namespace quill
