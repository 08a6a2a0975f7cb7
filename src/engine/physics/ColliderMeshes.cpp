/*
 * Generates small indexed triangle meshes for a fixed set of names. Build empties the output lists
 * and picks one generator, which appends points first and then triangles that index them. The
 * generators hard-code indices from 0, so they rely on those lists being empty. Triangles are
 * wound so that (b - a) x (c - a) points out of the solid, or to the facing side of a flat mesh.
 */
#include "engine/physics/ColliderMeshes.h"

#include <cmath>

namespace quill {
namespace {

constexpr float kMeshPi = 3.14159265358979f;
constexpr int kSegments = 16;  // around
// Keep this even: Ball treats ring kRings / 2 as the equator.
constexpr int kRings = 8;      // pole to pole

using Points = std::vector<Vector3>;
using Triangles = std::vector<std::uint32_t>;

// Splits the quad along a-c; corners must be given in order around the edge, and both halves keep
// that winding.
void Quad(Triangles& t, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    t.insert(t.end(), {a, b, c, a, c, d});
}

void Cube(Points& p, Triangles& t) {
    // Bits 0, 1 and 2 of the index choose the x, y and z side, so corner 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        p.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    Quad(t, 0, 2, 3, 1);  // -z
    Quad(t, 4, 5, 7, 6);  // +z
    Quad(t, 0, 4, 6, 2);  // -x
    Quad(t, 1, 3, 7, 5);  // +x
    Quad(t, 0, 1, 5, 4);  // -y
    Quad(t, 2, 6, 7, 3);  // +y
}

// Rings of a ball of `radius`, the upper half lifted by `lift` and the lower half lowered by
// it (a capsule when lift > 0), poles included.
void Ball(Points& p, Triangles& t, float radius, float lift) {
    p.push_back({0, radius + lift, 0});
    for (int r = 1; r < kRings; ++r) {
        const float polar = kMeshPi * float(r) / kRings;
        const float y = radius * std::cos(polar);
        const float ring = radius * std::sin(polar);
        // The equator ring stays at y 0 while the halves move apart. With radius 0.5 and lift 0.5
        // the poles land at +1 and -1, a total height of 2.
        const float shift = r < kRings / 2 ? lift : r > kRings / 2 ? -lift : 0.0f;
        for (int s = 0; s < kSegments; ++s) {
            const float a = 2 * kMeshPi * float(s) / kSegments;
            p.push_back({ring * std::cos(a), y + shift, ring * std::sin(a)});
        }
    }
    p.push_back({0, -radius - lift, 0});
    const auto at = [](int ring, int s) {
        // Point 0 is the top pole, so rings are counted from 1. The modulo closes the seam: at(1,
        // 16) is at(1, 0), index 1. With 7 rings of 16 the bottom pole is index 113.
        return std::uint32_t(1 + (ring - 1) * kSegments + (s % kSegments));
    };
    const std::uint32_t bottom = std::uint32_t(p.size() - 1);
    for (int s = 0; s < kSegments; ++s) {
        t.insert(t.end(), {0, at(1, s + 1), at(1, s)});
        for (int r = 1; r + 1 < kRings; ++r)
            Quad(t, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        t.insert(t.end(), {bottom, at(kRings - 1, s), at(kRings - 1, s + 1)});
    }
}

void Cylinder(Points& p, Triangles& t) {
    p.push_back({0, 1, 0});
    p.push_back({0, -1, 0});
    for (int s = 0; s < kSegments; ++s) {
        const float a = 2 * kMeshPi * float(s) / kSegments;
        p.push_back({0.5f * std::cos(a), 1, 0.5f * std::sin(a)});
        p.push_back({0.5f * std::cos(a), -1, 0.5f * std::sin(a)});
    }
    // Rim points are pushed in top and bottom pairs after the two centres, so tops have even
    // indices from 2 and bottoms odd ones from 3.
    const auto top = [](int s) { return std::uint32_t(2 + 2 * (s % kSegments)); };
    const auto low = [](int s) { return std::uint32_t(3 + 2 * (s % kSegments)); };
    for (int s = 0; s < kSegments; ++s) {
        t.insert(t.end(), {0, top(s + 1), top(s)});
        t.insert(t.end(), {1, low(s), low(s + 1)});
        Quad(t, top(s), top(s + 1), low(s + 1), low(s));
    }
}

void Plane(Points& p, Triangles& t) {
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x) p.push_back({float(x) - 5, 0, float(z) - 5});
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 10; ++x) {
            // Rows hold 11 points for 10 cells, so i + 11 is the same x one row further along z.
            const auto i = std::uint32_t(z * 11 + x);
            Quad(t, i, i + 11, i + 12, i + 1);
        }
}

void QuadMesh(Points& p, Triangles& t) {
    p = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    Quad(t, 0, 1, 2, 3);
}

}  // namespace

const std::vector<std::string>& ColliderMeshes::Names() {
    // Keep in step with the names tested in Build.
    static const std::vector<std::string> names = {"Cube",     "Sphere", "Capsule",
                                                   "Cylinder", "Plane",  "Quad"};
    return names;
}

bool ColliderMeshes::Build(const std::string& name, std::vector<Vector3>& points,
                           std::vector<std::uint32_t>& triangles) {
    points.clear();
    triangles.clear();
    if (name == "Cube") {
        Cube(points, triangles);
    } else if (name == "Sphere") {
        Ball(points, triangles, 0.5f, 0.0f);
    } else if (name == "Capsule") {
        Ball(points, triangles, 0.5f, 0.5f);
    } else if (name == "Cylinder") {
        Cylinder(points, triangles);
    } else if (name == "Plane") {
        Plane(points, triangles);
    } else if (name == "Quad") {
        QuadMesh(points, triangles);
    } else {
        // Both lists have already been emptied, so an unknown name does not leave the caller's old
        // mesh behind. Matching is case-sensitive.
        return false;
    }
    return true;
}

}  // namespace quill
