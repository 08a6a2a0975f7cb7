/*
 * Works out the controlled vehicle afresh on each call and keeps nothing, so a switch between
 * truck and helicopter shows at once. Active helicopter controls decide which branch answers, and
 * Owns builds on the same answer.
 */
#include "game/mission/PlayerVehicle.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "packages/drone/DroneController.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill {

namespace {

GameObject* Helicopter(NGameController& game) {
    if (NMissionController* mission = game.nMissionController.get())
        if (GameObject* heli = mission->tempHeli.get(); heli && heli->activeInHierarchy())
            return heli;
    // A helicopter the mission did not spawn: the one that flies.
    for (DroneController* d : FindObjectsOfType<DroneController>()) {
        // A helicopter without a body, or with a kinematic one that forces do not move, is passed
        // over.
        const auto* body = d->GetComponent<Rigidbody>();
        if (d->isActiveAndEnabled() && body && !body->isKinematic()) return d->gameObject();
    }
    return nullptr;
}

}  // namespace

GameObject* PlayerVehicle::Current() {
    if (NGameController* game = NGameController::Instance.get()) {
        GameObject* controls = game->heliControls.get();
        // With the controls on, a null from Helicopter is returned as it is, without falling back
        // to the road vehicle.
        if (controls && controls->activeInHierarchy()) return Helicopter(*game);
    }
    return KestroPlayerVehicle::Get();
}

bool PlayerVehicle::Owns(const GameObject* object) {
    const GameObject* vehicle = Current();
    if (!vehicle || !object) return false;
    // Climbs from the object itself to the root, so the vehicle and anything parented below it at
    // any depth count.
    for (const Transform* t = object->transform(); t; t = t->parent())
        if (t->gameObject() == vehicle) return true;
    return false;
}

}  // namespace quill
