/*
 * Gives a renderer's world-space box by transforming its mesh's local bounds, or a zero-sized box
 * at the object's position when there is no mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/Transform.h"

namespace quill {

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    if (!f || !f->mesh) return Bounds(transform()->position(), Vector3::zero());
    return f->mesh->bounds.Transformed(transform()->localToWorldMatrix());
}

namespace {
Registration<MeshRenderer, Renderer> meshRendererType("MeshRenderer", [](auto&) {});
}  // namespace

}  // namespace quill
