#pragma once
#include "engine/render/Renderer.h"

namespace quill {

// Draws the mesh of the object's MeshFilter with its materials (one per submesh; meshes have
// one, so the first material is the one drawn). Nothing without a MeshFilter and mesh.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
};

}  // namespace quill
