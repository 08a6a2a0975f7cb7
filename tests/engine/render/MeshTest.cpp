/*
 * Checks the geometry of the built-in shapes and of a model read from a file. For the shapes it
 * compares size, array lengths and index range, then tests that the triangles face outward. The
 * file test writes small models to temporary content and checks that they are mirrored without
 * turning their faces inside out, that a bad index is reported with its file and line, and that an
 * absent model gives null.
 */
#include <cmath>
#include <ostream>

#include "../scene/TempContent.h"
#include "RenderFixture.h"
#include "engine/render/Mesh.h"

namespace quill::test {
namespace {

struct Shape {
    PrimitiveType type;
    const char* name;
    Vector3 size;
    bool closed;  // convex and closed: every face looks away from the centre
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

const Shape kShapes[] = {
    {PrimitiveType::Cube, "Cube", {1, 1, 1}, true},
    {PrimitiveType::Sphere, "Sphere", {1, 1, 1}, true},
    {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}, true},
    {PrimitiveType::Capsule, "Capsule", {1, 2, 1}, true},
    {PrimitiveType::Plane, "Plane", {10, 0, 10}, false},
    {PrimitiveType::Quad, "Quad", {1, 1, 0}, false},
};

class Primitives : public RenderTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(Primitives, HaveTheirSizeValidIndicesAndOutwardFaces) {
    const Shape& s = GetParam();
    MeshPtr m = Mesh::Primitive(s.type);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, Mesh::Load(s.name));
    EXPECT_EQ(m->name, s.name);
    EXPECT_EQ(m->bounds.center, Vector3::zero());
    EXPECT_EQ(m->bounds.size(), s.size);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    ASSERT_FALSE(m->triangles.empty());
    ASSERT_EQ(m->triangles.size() % 3, 0u);
    // Stops the test on a bad index, because the loop below uses the indices to read vertices
    // without checking.
    for (int i : m->triangles) ASSERT_TRUE(i >= 0 && i < int(m->vertices.size()));
    for (const Vector3& n : m->normals) EXPECT_NEAR(n.magnitude(), 1, 1e-4);
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
        const Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                      c = m->vertices[m->triangles[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // A closed shape is centred on the origin, so a triangle's midpoint also points outward.
        // In a flat shape that midpoint lies in the plane and its dot product with the face would
        // be 0, so the vertex normal is used instead.
        const Vector3 out = s.closed ? (a + b + c) / 3.0f : m->normals[m->triangles[t]];
        // Strictly greater than zero, so a triangle without area fails too.
        ASSERT_GT(Vector3::Dot(face, out), 0) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Primitives, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ObjModelsAreMirroredIntoTheLeftHandedWorld) {
    TempContent content;
    // Meshes are cached, so the cache is emptied here and again at the end to keep these temporary
    // models apart from other tests.
    Mesh::ClearCache();
    content.Write("models/Sign.obj", R"(# a sign board, right-handed, facing +z
v 0 0 0
v 2 0 0
v 2 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 4/4/1
)");
    MeshPtr m = Mesh::Load("Sign.obj");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertices.size(), 4u);
    // The four-cornered face becomes two triangles that share the four vertices, which makes 6
    // indices.
    EXPECT_EQ(m->triangles.size(), 6u);
    // Mirroring negates x, so the board's 0 to 2 becomes -2 to 0.
    EXPECT_EQ(m->bounds.min(), (Vector3{-2, 0, 0}));
    EXPECT_EQ(m->bounds.max(), (Vector3{0, 1, 0}));
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
        const Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                      c = m->vertices[m->triangles[t + 2]];
        // Negating one axis reverses the winding of a triangle, so the index order has to be
        // reversed as well for the face to agree with its normal.
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), m->normals[m->triangles[t]]), 0);
    }

    content.Write("models/Broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
    try {
        Mesh::Load("Broken");
        FAIL() << "read a face with a missing vertex";
    } catch (const ContentError& e) {
        EXPECT_NE(
            std::string(e.what()).find("models/Broken.obj: line 3: vertex index out of range"),
            std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Mesh::Load("Nowhere"), nullptr);
    Mesh::ClearCache();
}

}  // namespace
}  // namespace quill::test
