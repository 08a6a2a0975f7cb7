/*
 * Turns mesh names into shared, read-only meshes. Load looks first in one process-wide map, then
 * among the built-in shapes, then for a model file under the content root, and stores what it
 * makes under the name it was asked for. Content values reach it through ValueTraits, which turns
 * a null result into an exception.
 */
#include "engine/render/Mesh.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/render/MeshPrimitives.h"
#include "engine/render/ObjReader.h"
#include "engine/scene/ContentLoader.h"

namespace quill {

namespace {
// Read by index from a PrimitiveType and searched to get one back, so the order must match the
// enum's.
const char* const kPrimitiveNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};

std::map<std::string, MeshPtr>& cache() {
    static std::map<std::string, MeshPtr> c;
    return c;
}
}  // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

MeshPtr Mesh::Primitive(PrimitiveType type) {
    return Load(kPrimitiveNames[int(type)]);
}

MeshPtr Mesh::Load(const std::string& name) {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    for (int i = 0; i < int(std::size(kPrimitiveNames)); ++i)
        if (name == kPrimitiveNames[i])
            return c[name] = std::make_shared<const Mesh>(MeshPrimitives::Build(PrimitiveType(i)));
    // Model names are names inside content/models, never a way out of it.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return nullptr;
    std::string stem = name;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".obj") == 0)
        stem.resize(stem.size() - 4);
    auto file = ContentLoader::ContentRoot() / "models" / (stem + ".obj");
    // A miss is not cached, so a file added later is found by the next call.
    if (!std::filesystem::exists(file)) return nullptr;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto mesh = std::make_shared<const Mesh>(
        ObjReader::Read(text.str(), ContentLoader::DisplayName(file), name));
    return c[name] = mesh;
}

void Mesh::ClearCache() {
    // Meshes still held elsewhere live on through their own pointers; the next Load builds a new
    // one.
    cache().clear();
}

void ValueTraits<MeshPtr>::From(const Value& v, MeshPtr& out, const std::string& field) {
    if (v.kind == Value::Kind::Null || (v.kind == Value::Kind::String && v.s.empty())) {
        out = nullptr;
        return;
    }
    if (v.kind != Value::Kind::String) ThrowValueMismatch(field, "a mesh name", v);
    MeshPtr mesh = Mesh::Load(v.s);
    if (!mesh)
        throw std::invalid_argument("no mesh \"" + v.s +
                                    "\" (a primitive, or a model file models/<name>.obj)");
    // Assigned only after the load has succeeded, so a throw leaves the field's old mesh in place.
    out = std::move(mesh);
}

}  // namespace quill
