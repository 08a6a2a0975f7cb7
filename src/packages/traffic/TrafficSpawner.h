#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "packages/traffic/TrafficRandom.h"

namespace quill {

class GameObject;
class TrafficCar;
class TrafficWaypoint;

// Keeps up to `maxCars` traffic cars (tagged "TrafficCar") on the lanes around wherever the
// spawner is now: it may be a child of the player's vehicle and follows it. Every
// `checkInterval` seconds of game time it returns cars further than `despawnRadius` (ground
// distance) to its pool and places up to `spawnsPerCheck` new ones on lane segments between
// `minSpawnDistance` and `spawnRadius` away, `spawnClearance` from other traffic and where
// no solid collider stands. Cars are clones of `carTemplates` (each needs a TrafficCar), kept
// at the scene's root and reused: a returned car is deactivated until it is placed again.
//
// Deactivating or disabling the spawner returns all its cars (they vanish; the next
// activation fills the lanes again). Destroying it destroys them.
class TrafficSpawner : public Behaviour {
public:
    std::vector<Ref<GameObject>> carTemplates;
    int maxCars = 20;
    float spawnRadius = 150;
    float minSpawnDistance = 60;
    float despawnRadius = 190;
    float spawnClearance = 12;
    float checkInterval = 0.25f;
    int spawnsPerCheck = 2;
    int spawnAttempts = 12;  // random places tried per car
    int blockMask;           // layers that keep a place from being used
    // 0: seeded from the engine's random source when first active.
    int seed = 0;
    // The lanes to use; empty: every active waypoint in the scene.
    std::vector<Ref<TrafficWaypoint>> waypoints;

    TrafficSpawner();

    int activeCount() const;
    int pooledCount() const;
    std::vector<TrafficCar*> cars() const;
    // One pass now: returns the far cars, then spawns up to spawnsPerCheck.
    void Check();
    void Despawn(TrafficCar* car);
    void DespawnAll();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Car {
        Ref<GameObject> object;
        int templateIndex = 0;
    };
    struct Place {
        TrafficWaypoint* from = nullptr;
        TrafficWaypoint* to = nullptr;
        float along = 0;
        Vector3 position;
    };
    bool FindPlace(Place& place);
    bool Spawn();
    GameObject* TakeCar(int templateIndex, const Vector3& position, const Vector3& heading);

    std::vector<Car> active_;
    std::vector<Car> pool_;
    std::vector<TrafficWaypoint*> candidates_;  // scratch, refilled each pass
    TrafficRandom rng_;
    float timer_ = 0;
    bool warned_ = false;
};

}  // namespace quill
