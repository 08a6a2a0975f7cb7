/*
 * Maps world positions onto a square map around a target, or around its own object without one.
 * centre() and heading() define the frame that both the marker positions and the overhead pose in
 * LateUpdate use, so blips line up with the view.
 */
#include "packages/minimap/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "packages/minimap/MinimapMarker.h"

namespace quill {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Heading of the forward axis on the ground, so a tilted or rolled vehicle keeps its heading.
float Yaw(const Transform* t) {
    Vector3 f = t->forward();
    // Looking straight up or down leaves no ground direction to measure, so the Euler yaw stands
    // in.
    if (f.x * f.x + f.z * f.z < 1e-8f) return t->eulerAngles().y;
    return std::atan2(f.x, f.z) / kDegToRad;
}
}  // namespace

Minimap* Minimap::GetCurrent() {
    return FindObjectOfType<Minimap>();
}

Vector3 Minimap::centre() const {
    if (GameObject* t = target.get()) return t->transform()->position();
    return transform()->position();
}

float Minimap::heading() const {
    GameObject* t = target.get();
    if (!followRotation || !t) return 0;
    return Yaw(t->transform());
}

Vector2 Minimap::WorldToMap(const Vector3& world) const {
    // Zero would divide by zero and a negative size would mirror the map.
    if (size <= 0) return {};
    const Vector3 d = world - centre();
    const float h = heading() * kDegToRad;
    const Vector3 forward{std::sin(h), 0, std::cos(h)};
    const Vector3 right{std::cos(h), 0, -std::sin(h)};
    // The edges lie at -1 and 1: with a size of 50, a marker 25 m to the right lands at x = 0.5.
    return {Vector3::Dot(d, right) / size, Vector3::Dot(d, forward) / size};
}

std::vector<MinimapBlip> Minimap::VisibleMarkers() const {
    std::vector<MinimapBlip> out;
    const float h = heading();
    for (MinimapMarker* m : MinimapMarker::Active()) {
        MinimapBlip b;
        b.position = WorldToMap(m->transform()->position());
        const float reach = std::max(std::fabs(b.position.x), std::fabs(b.position.y));
        if (reach > 1) {
            if (!m->clampToBorder) continue;
            // Dividing both axes by the larger one keeps the direction: (2, 0.5) becomes (1,
            // 0.25).
            b.position = {b.position.x / reach, b.position.y / reach};
            b.clamped = true;
        }
        b.marker = m;
        float r = Mathf::DeltaAngle(h, Yaw(m->transform()));
        // Keeps the range above -180 and up to 180, so a marker facing backwards reads 180 and not
        // -180.
        b.rotation = r <= -180 ? r + 360 : r;
        b.icon = m->icon;
        b.color = m->color;
        out.push_back(std::move(b));
    }
    return out;
}

void Minimap::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    // Pitched 90 degrees to look straight down, with the heading at the top of the view.
    transform()->SetPositionAndRotation(t->transform()->position() + Vector3::up() * height,
                                        Quaternion::Euler(90, heading(), 0));
}

namespace {
Registration<Minimap, Behaviour> minimapType("Minimap", [](auto& t) {
    t.Field("target", &Minimap::target);
    t.Field("height", &Minimap::height);
    t.Field("followRotation", &Minimap::followRotation);
    t.Field("size", &Minimap::size);
});
}  // namespace

}  // namespace quill
