/*
 * Generates the built-in shapes. Build picks a shape function, which feeds positions, normals and
 * uvs to a Builder and joins the returned indices into triangles, directly or through Grid. Done
 * computes the bounds and moves the mesh out, so it must be the last call. Winding is settled in
 * Triangle alone, so shape functions may list corners in either direction as long as their normals
 * point outward.
 */
#include "engine/render/MeshPrimitives.h"

#include <cmath>
#include <utility>

#include "engine/core/Mathf.h"

namespace quill {

namespace {

constexpr int kSegments = 24;  // around
constexpr int kRings = 16;     // pole to pole

class Builder {
public:
    explicit Builder(const char* name) { mesh_.name = name; }

    int Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh_.vertices.push_back(p);
        mesh_.normals.push_back(n.normalized());
        mesh_.uv.push_back(uv);
        return int(mesh_.vertices.size()) - 1;
    }
    // Winds each triangle so it faces along its vertices' normals; slivers are dropped.
    void Triangle(int a, int b, int c) {
        const auto& v = mesh_.vertices;
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // At the poles of a RoundBody a whole ring falls on one point, so one triangle of each
        // quad there has no area. The test is on the squared length of the cross product, not on
        // the area itself.
        if (face.sqrMagnitude() < 1e-12f) return;
        Vector3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
        mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
    }
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Rows of (segments + 1) vertices, stitched row to row.
    void Grid(int firstRow, int rows, int columns) {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                // The top left corner of a cell. With 25 columns the first cell joins 0, 1, 26 and
                // 25.
                int i = firstRow + r * columns + c;
                Quad(i, i + 1, i + columns + 1, i + columns);
            }
    }
    Mesh Done() {
        mesh_.RecalculateBounds();
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

Vector3 Around(float phi, float radius, float y) {
    return {std::cos(phi) * radius, y, std::sin(phi) * radius};
}

Mesh Cube() {
    Builder b("Cube");
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float side : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * side;
            // The two axes that span the face. For a = 0 and side = 1 the normal is +x and the
            // corners are (0.5, ±0.5, ±0.5). Faces share no vertices, giving 6 * 4 = 24, because
            // each needs its own flat normal.
            Vector3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
            Vector3 c = n * 0.5f;
            int i0 = b.Vertex(c - u - v, n, {0, 0});
            int i1 = b.Vertex(c + u - v, n, {1, 0});
            int i2 = b.Vertex(c + u + v, n, {1, 1});
            int i3 = b.Vertex(c - u + v, n, {0, 1});
            b.Quad(i0, i1, i2, i3);
        }
    return b.Done();
}

Mesh Plane() {
    Builder b("Plane");
    // Positions run from 5 down to -5 while the uvs run from 0 to 1, so uv (0, 0) sits at (5, 0,
    // 5).
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x)
            b.Vertex({5.0f - x, 0, 5.0f - z}, Vector3::up(), {x / 10.0f, z / 10.0f});
    b.Grid(0, 11, 11);
    return b.Done();
}

Mesh Quad() {
    Builder b("Quad");
    const Vector3 n = Vector3::back();
    int i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    int i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    int i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    int i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Done();
}

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it:
// 0 gives the sphere, 0.5 the capsule (the band between the halves is its cylinder).
Mesh RoundBody(const char* name, float stretch) {
    Builder b(name);
    struct Ring {
        float theta, y;
    };
    std::vector<Ring> rings;
    for (int i = 0; i <= kRings; ++i) {
        float theta = Mathf::PI * i / kRings;
        // The capsule gets its equator ring twice, once at each end of the straight band, so 17
        // rings become 18. This relies on kRings being even: i = 8 then lands on theta = PI / 2.
        if (stretch > 0 && i == kRings / 2) {
            rings.push_back({theta, stretch});
            rings.push_back({theta, -stretch});
        } else {
            rings.push_back({theta, i < kRings / 2 ? stretch : -stretch});
        }
    }
    for (size_t r = 0; r < rings.size(); ++r)
        for (int s = 0; s <= kSegments; ++s) {
            // s includes kSegments, so the last column repeats the first one's position with u =
            // 1. Without it the final strip would run its texture from 23/24 back to 0.
            float phi = 2 * Mathf::PI * s / kSegments;
            Vector3 n = Around(phi, std::sin(rings[r].theta), std::cos(rings[r].theta));
            // Stretching moves the point but not its normal. The capsule's top is at 0.5 * 1 + 0.5
            // = 1, which makes it 2 high.
            b.Vertex(n * 0.5f + Vector3{0, rings[r].y, 0}, n,
                     {float(s) / kSegments, 1 - float(r) / float(rings.size() - 1)});
        }
    b.Grid(0, int(rings.size()), kSegments + 1);
    return b.Done();
}

Mesh Cylinder() {
    Builder b("Cylinder");
    for (float y : {1.0f, -1.0f})
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * Mathf::PI * s / kSegments;
            b.Vertex(Around(phi, 0.5f, y), Around(phi, 1, 0), {float(s) / kSegments, (y + 1) / 2});
        }
    b.Grid(0, 2, kSegments + 1);
    for (float y : {1.0f, -1.0f}) {
        // The caps get rim vertices of their own: those of the side have outward normals, and
        // sharing them would shade the edge as if it were round.
        Vector3 n{0, y, 0};
        int centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        // The rim is added straight after the centre, so its indices follow on. The side takes 0
        // to 49, the top centre is 50 and its rim starts at 51.
        int first = centre + 1;
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * Mathf::PI * s / kSegments;
            b.Vertex(Around(phi, 0.5f, y), n, {0.5f + std::cos(phi) / 2, 0.5f + std::sin(phi) / 2});
        }
        for (int s = 0; s < kSegments; ++s) b.Triangle(centre, first + s, first + s + 1);
    }
    return b.Done();
}

}  // namespace

Mesh MeshPrimitives::Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return RoundBody("Sphere", 0);
        case PrimitiveType::Capsule:
            return RoundBody("Capsule", 0.5f);
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    // Reached only by a value outside the enum, since the switch returns for all six names.
    return Cube();
}

}  // namespace quill
