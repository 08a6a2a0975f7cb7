#pragma once
#include "engine/render/Mesh.h"

namespace quill {

// The built-in shapes, sized like the editor's: a unit cube, a sphere of diameter 1, a
// cylinder and a capsule 2 high and 1 across, a 10 x 10 plane facing up (11 x 11 vertices),
// and a unit quad facing -z.
class MeshPrimitives {
public:
    static Mesh Build(PrimitiveType type);
};

}  // namespace quill
