#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficWaypoint.h"

namespace quill::test {

inline void Simulate(float seconds) {
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) World::Get().Tick(1.0 / 60);
}

// Waypoints at `points`, each linked to the following one (and the last to the first when
// `closed`).
inline std::vector<TrafficWaypoint*> Lane(const std::string& name,
                                          const std::vector<Vector3>& points, bool closed = false) {
    std::vector<TrafficWaypoint*> lane;
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* go = GameObject::Create(name + std::to_string(i));
        go->transform()->SetPosition(points[i]);
        lane.push_back(go->AddComponent<TrafficWaypoint>());
    }
    for (size_t i = 0; i + 1 < lane.size(); ++i) lane[i]->next = {lane[i + 1]};
    if (closed && lane.size() > 1) lane.back()->next = {lane.front()};
    return lane;
}

// Points every `step` metres along +z from `start`.
inline std::vector<Vector3> Straight(Vector3 start, float length, float step) {
    std::vector<Vector3> points;
    for (float z = 0; z <= length + 1e-3f; z += step) points.push_back(start + Vector3{0, 0, z});
    return points;
}

// A closed square of side 2 * half around the origin, clockwise seen from above, a point
// every `step` metres.
inline std::vector<Vector3> Square(float half, float step) {
    std::vector<Vector3> points;
    const Vector3 corners[] = {
        {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    for (int c = 0; c < 4; ++c) {
        Vector3 a = corners[c], b = corners[(c + 1) % 4];
        int n = int(std::lround(Vector3::Distance(a, b) / step));
        for (int i = 0; i < n; ++i) points.push_back(Vector3::Lerp(a, b, float(i) / float(n)));
    }
    return points;
}

// A car body: kinematic, a 2 x 1.5 x 4.6 box standing on its pivot.
inline void CarBody(GameObject* go) {
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({2, 1.5f, 4.6f});
    box->SetCenter({0, 0.75f, 0});
}

inline TrafficCar* MakeCar(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    CarBody(go);
    return go->AddComponent<TrafficCar>();
}

// A car template kept out of the scene, as Resources would give it.
inline GameObject* CarTemplate(const std::string& name) {
    GameObject* go = World::Get().CreateSuspended(name);
    CarBody(go);
    go->AddComponent<TrafficCar>();
    World::Get().MakeTemplate(go);
    return go;
}

inline GameObject* Block(const std::string& name, Vector3 centre, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({3, 2, 2});
    box->SetIsTrigger(trigger);
    return go;
}

inline float FrontOf(const TrafficCar* car) {
    return car->transform()->position().z + car->halfLength;
}

}  // namespace quill::test
