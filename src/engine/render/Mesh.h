#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Bounds.h"
#include "engine/script/TypeInfo.h"

namespace quill {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Triangle geometry in the object's space. Front faces wind clockwise seen from outside
// (left-handed world), so Cross(b - a, c - a) points out of the surface.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;  // three indices per triangle
    Bounds bounds;

    void RecalculateBounds();

    // Primitive names ("Cube", "Sphere", "Cylinder", "Plane", "Quad", "Capsule") or a model
    // file content/models/<name>.obj (".obj" may be given). Built once and shared; nullptr when
    // there is no such mesh; ContentError when the file is broken.
    static std::shared_ptr<const Mesh> Load(const std::string& name);
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    static void ClearCache();
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Mesh fields are written in content as the mesh's name.
template <>
struct ValueTraits<MeshPtr> {
    static FieldType Type() { return {FieldType::Kind::String}; }
    static Value To(const MeshPtr& mesh) { return mesh ? Value::String(mesh->name) : Value(); }
    static void From(const Value& v, MeshPtr& out, const std::string& field);
};

}  // namespace quill
