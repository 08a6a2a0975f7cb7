/*
 * Gives game code a static front to the physics: each query fetches the world through Current(),
 * which first syncs it unless autoSyncTransforms is off, and reports a miss when no world exists.
 * Layer rules go to PhysicsSystem, which keeps them even while there is no world. The settings are
 * plain statics, read at the moment they are needed, and the registration at the end makes them
 * reachable by name through reflection.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/PhysicsSystem.h"

namespace quill {
namespace {

// The world, brought up to date unless told not to, or nullptr when nothing physical exists.
PhysicsWorld* Current() {
    PhysicsSystem& system = PhysicsSystem::Get();
    if (Physics::autoSyncTransforms) system.Sync();
    // Read after Sync and without creating a world, so a query in a scene with no physics
    // components stays cheap.
    return system.worldIfAny();
}

QueryTriggers Triggers() {
    return Physics::queriesHitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask) {
    PhysicsWorld* w = Current();
    // The cast keeps the bits, so AllLayers (-1) becomes 0xffffffff and includes layer 31.
    return w && w->Raycast(origin, direction, maxDistance, nullptr, std::uint32_t(layerMask),
                           Triggers());
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    PhysicsWorld* w = Current();
    return w &&
           w->Raycast(origin, direction, maxDistance, &hit, std::uint32_t(layerMask), Triggers());
}

Collider* Physics::ColliderOf(const RaycastHit& hit) {
    return Collider::FromColliderId(hit.collider);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    PhysicsWorld* w = Current();
    if (!w) return out;
    // An id for which no component is found is left out, so the result may be shorter than the
    // world's list.
    for (ColliderId id : w->OverlapSphere(center, radius, std::uint32_t(layerMask), Triggers()))
        if (Collider* c = Collider::FromColliderId(id)) out.push_back(c);
    return out;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Stored as its opposite: ignore = true clears the pair's collide bit.
    PhysicsSystem::Get().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsSystem::Get().GetLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsSystem::Get().Sync();
}

void Physics::ResetSettings() {
    gravity = {0.0f, -9.81f, 0.0f};
    queriesHitTriggers = true;
    autoSyncTransforms = true;
    PhysicsSystem::Get().ResetLayerCollisions();
    LayerMask::ResetNames();
}

namespace {
Registration<Physics, Component> physicsType("Physics", [](auto& t) {
    t.StaticField("gravity", &Physics::gravity);
    t.StaticField("queriesHitTriggers", &Physics::queriesHitTriggers);
    t.StaticField("autoSyncTransforms", &Physics::autoSyncTransforms);
    PhysicsFields::StaticProperty<Physics, std::vector<std::string>>(
        "layerNames", [] { return LayerMask::names(); },
        [](const std::vector<std::string>& names) { LayerMask::SetNames(names); });
});
}  // namespace

}  // namespace quill
