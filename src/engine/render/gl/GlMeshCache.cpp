/*
 * Uploads each mesh once and hands back its GL names on later calls. Get looks an entry up by the
 * mesh's address, checks through a weak pointer that it still belongs to a living mesh, and
 * otherwise validates, interleaves and uploads the data. Sweep and the destructor delete the GL
 * objects, so both need the context that made them.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Debug.h"

namespace quill {

namespace {

// Sums the face normals around each vertex, then normalizes. A cross product is as long as twice
// the triangle's area, so large faces weigh more. Indices are used unchecked here; Get has tested
// them before it calls this.
std::vector<Vector3> SmoothNormals(const Mesh& m) {
    std::vector<Vector3> n(m.vertices.size(), Vector3::zero());
    // One or two indices left over at the end form no triangle and are passed over.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        const Vector3 face =
            Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& v : n) v = v.normalized();
    return n;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_) Free(e);
}

void GlMeshCache::Free(Entry& e) {
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ibo);
    glDeleteVertexArrays(1, &e.vao);
}

// The returned pointer stays good while other meshes are added, since unordered_map does not move
// its elements, but not after Sweep erases the entry.
const GlMeshCache::Entry* GlMeshCache::Get(const MeshPtr& mesh) {
    if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) return nullptr;
    if (auto it = entries_.find(mesh.get()); it != entries_.end()) {
        if (!it->second.mesh.expired()) return &it->second;
        Free(it->second);  // an old mesh's address, taken by a new one
        entries_.erase(it);
    }
    const Mesh& m = *mesh;
    const size_t count = m.vertices.size();
    // An index out of range would read past the vertex arrays, in SmoothNormals and again on the
    // GPU. The check comes before any GL object is made, so there is nothing to free on this way
    // out.
    for (int i : m.triangles)
        if (i < 0 || size_t(i) >= count) {
            Debug::LogError("mesh '" + m.name + "': triangle index " + std::to_string(i) +
                            " outside its " + std::to_string(count) + " vertices; not drawn");
            return nullptr;
        }
    // The mesh's own normals count only if there is exactly one per vertex.
    const std::vector<Vector3> normals = m.normals.size() == count ? m.normals : SmoothNormals(m);
    std::vector<float> data;
    data.reserve(count * 8);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 p = m.vertices[i], n = normals[i];
        const Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2::zero();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    Entry e;
    // Held weakly, so the cache does not keep the mesh alive.
    e.mesh = mesh;
    e.indexCount = int(m.triangles.size());
    glGenVertexArrays(1, &e.vao);
    glBindVertexArray(e.vao);
    glGenBuffers(1, &e.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &e.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.triangles.size() * sizeof(int)),
                 m.triangles.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes a vertex: position at byte 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    // Entry has no destructor, so copying it into the map leaves the GL objects alone.
    return &(entries_[mesh.get()] = e);
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            // erase returns the next entry, so the loop must not step again.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quill
