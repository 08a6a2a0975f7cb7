#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class MinimapMarker;

// A marker as the map shows it.
struct MinimapBlip {
    Ref<MinimapMarker> marker;
    // Map space: x right, y up (the followed object's heading, or world +z), -1..1 edge to edge.
    Vector2 position;
    // Degrees clockwise from the map's up, in (-180, 180].
    float rotation = 0;
    bool clamped = false;  // out of range, shown on the edge
    std::string icon;
    Color color;
};

// The minimap: keeps its object `height` above the followed object, looking straight down,
// turned with the object's heading when `followRotation` is set, and says where the enabled
// markers are on a square map `size` world units from centre to edge. Drawing is left to
// whatever reads VisibleMarkers (a map camera, a UI panel).
class Minimap : public Behaviour {
public:
    Ref<GameObject> target;
    float height = 100;
    bool followRotation = true;
    float size = 50;

    // The minimap of the active scene (or a surviving one), or nullptr.
    static Minimap* GetCurrent();
    void Follow(GameObject* newTarget) { target = newTarget; }

    // The point the map is centred on (the target, or this object when there is none) and the
    // map's heading in degrees (0 = world +z up).
    Vector3 centre() const;
    float heading() const;
    Vector2 WorldToMap(const Vector3& world) const;
    std::vector<MinimapBlip> VisibleMarkers() const;

    void LateUpdate() override;
};

}  // namespace quill
