#pragma once
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace quill {

// Meshes on the GPU: one vertex array per Mesh (position, normal, uv interleaved; normals
// made smooth when the mesh has none), uploaded on first draw and freed once the mesh itself
// is gone (meshes are immutable and shared, so the pointer is the key).
class GlMeshCache {
public:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };

    ~GlMeshCache();
    // Bound-ready arrays for the mesh; nullptr for a mesh with no triangles.
    const Entry* Get(const MeshPtr& mesh);
    // Frees what belongs to meshes that no longer exist.
    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    static void Free(Entry& e);
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace quill
