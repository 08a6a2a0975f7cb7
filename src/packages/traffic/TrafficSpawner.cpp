/*
 * Keeps a moving circle of lanes populated by recycling cars between two lists, active_ and pool_.
 * Update runs Check at intervals; Check drops dead entries, returns cars that are far away or off
 * their lane, then calls Spawn until a limit or a failure stops it. Spawn asks FindPlace for a
 * free spot, TakeCar for a pooled or new clone, and then puts the car on its lane. Places,
 * templates and car seeds all come from the one rng_, so the order of its draws decides the
 * traffic a seed gives.
 */
#include "packages/traffic/TrafficSpawner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficSensor.h"
#include "packages/traffic/TrafficWaypoint.h"

namespace quill {

namespace {

const char* const kTrafficTag = "TrafficCar";

// Ground distance: a helicopter overhead still has the traffic below it.
float Flat(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// An entry can outlive its car when something else destroys the object; the counts skip such
// entries until Check removes them.
bool Dead(const Ref<GameObject>& object) {
    return object.get() == nullptr;
}

}  // namespace

TrafficSpawner::TrafficSpawner() : blockMask(Physics::DefaultRaycastLayers) {}

int TrafficSpawner::activeCount() const {
    return int(std::count_if(active_.begin(), active_.end(),
                             [](const Car& c) { return !Dead(c.object); }));
}

int TrafficSpawner::pooledCount() const {
    return int(
        std::count_if(pool_.begin(), pool_.end(), [](const Car& c) { return !Dead(c.object); }));
}

std::vector<TrafficCar*> TrafficSpawner::cars() const {
    std::vector<TrafficCar*> out;
    for (const Car& c : active_)
        if (GameObject* go = c.object.get())
            if (auto* car = go->GetComponent<TrafficCar>()) out.push_back(car);
    return out;
}

void TrafficSpawner::Awake() {
    // The cast through uint32_t keeps a negative seed from being sign-extended: -1 becomes
    // 4294967295. The seed is read only here, so changing it later has no effect on the running
    // sequence.
    rng_.state = seed != 0 ? uint64_t(uint32_t(seed)) : uint64_t(Random::Range(1, INT_MAX));
}

void TrafficSpawner::OnEnable() {
    timer_ = checkInterval;  // the first frame fills at once
}

void TrafficSpawner::Update() {
    timer_ += Time::deltaTime;
    if (timer_ < checkInterval) return;
    // Reset rather than reduced by the interval, so a long frame leads to one pass and not to
    // several in a row.
    timer_ = 0;
    Check();
}

void TrafficSpawner::OnDisable() {
    DespawnAll();
}

void TrafficSpawner::OnDestroy() {
    // The cars live at the scene's root and not under the spawner, so both lists have to be
    // destroyed by hand.
    for (auto* list : {&active_, &pool_})
        for (const Car& c : *list)
            if (GameObject* go = c.object.get()) Destroy(go);
    active_.clear();
    pool_.clear();
}

void TrafficSpawner::Check() {
    std::erase_if(active_, [](const Car& c) { return Dead(c.object); });
    std::erase_if(pool_, [](const Car& c) { return Dead(c.object); });
    const Vector3 centre = transform()->position();
    // Loops over a copy because Despawn erases from active_, which would invalidate the iterators
    // of a loop over the list itself.
    for (const Car& c : std::vector<Car>(active_)) {
        GameObject* go = c.object.get();
        TrafficCar* car = go ? go->GetComponent<TrafficCar>() : nullptr;
        if (!car) continue;
        // With the default radii a car appears at most 150 m away and is returned beyond 190 m, so
        // one placed at the edge isn't taken back at once. A car that has left its lane goes back
        // at any distance.
        if (!car->onLane() || Flat(go->transform()->position(), centre) > despawnRadius)
            Despawn(car);
    }
    // A failed Spawn ends the pass, since the next timer pass tries again anyway. With 19 of 20
    // cars active only one is added, even if spawnsPerCheck is 2.
    for (int i = 0; i < spawnsPerCheck && activeCount() < maxCars; ++i)
        if (!Spawn()) break;
}

// Acts only on cars listed in active_; a car placed by hand or one already pooled is left alone.
// The entry moves whole, so its templateIndex stays with it for TakeCar. It is copied to the pool
// before the erase, which invalidates `it`.
void TrafficSpawner::Despawn(TrafficCar* car) {
    if (!car) return;
    GameObject* go = car->gameObject();
    auto it = std::find_if(active_.begin(), active_.end(),
                           [go](const Car& c) { return c.object.get() == go; });
    if (it == active_.end()) return;
    pool_.push_back(*it);
    active_.erase(it);
    car->Leave();
    go->SetActive(false);
}

void TrafficSpawner::DespawnAll() {
    for (const Car& c : std::vector<Car>(active_))
        if (GameObject* go = c.object.get())
            if (auto* car = go->GetComponent<TrafficCar>()) Despawn(car);
}

// First gathers the waypoints whose outgoing segments may reach into the circle, then tries random
// points on them. Returns false, leaving `place` untouched, when there are no candidates or all
// attempts fail.
bool TrafficSpawner::FindPlace(Place& place) {
    const Vector3 centre = transform()->position();
    candidates_.clear();
    auto consider = [&](TrafficWaypoint* w) {
        // Dead ends are left out here, so the later pick among a candidate's live links has at
        // least one to choose from.
        if (!w || !w->isActiveAndEnabled() || !w->allowSpawn || w->liveNextCount() == 0) return;
        bool near = Flat(w->position(), centre) <= spawnRadius;
        // A start outside the circle still counts if one of its links ends inside, so lanes
        // leading inwards are used too.
        for (int i = 0; !near && i < w->liveNextCount(); ++i)
            near = Flat(w->NextAt(i)->position(), centre) <= spawnRadius;
        if (near) candidates_.push_back(w);
    };
    if (waypoints.empty()) {
        for (TrafficWaypoint* w : TrafficWaypoint::All()) consider(w);
    } else {
        for (const auto& r : waypoints) consider(r.get());
    }
    if (candidates_.empty()) return false;

    for (int attempt = 0; attempt < spawnAttempts; ++attempt) {
        // The draw is by waypoint, then link, then position, and not by length: a short segment is
        // as likely as a long one leaving a similar waypoint.
        TrafficWaypoint* from = candidates_[size_t(rng_.Range(int(candidates_.size())))];
        TrafficWaypoint* to = from->NextAt(rng_.Range(from->liveNextCount()));
        float along = rng_.Value();
        Vector3 p = Vector3::Lerp(from->position(), to->position(), along);
        float d = Flat(p, centre);
        // The candidate test looked only at segment ends, so the point itself is measured here: by
        // default one at 40 m is too close and one at 160 m too far.
        if (d < minSpawnDistance || d > spawnRadius) continue;
        bool crowded = std::any_of(active_.begin(), active_.end(), [&](const Car& c) {
            GameObject* go = c.object.get();
            return go && Vector3::Distance(go->transform()->position(), p) < spawnClearance;
        });
        if (crowded) continue;
        // The sphere's lowest point is 1.2 - 0.9 = 0.3 m above the lane point, so a level road
        // surface there doesn't count as an obstacle. This query comes last, after the cheaper
        // distance tests.
        if (TrafficSensor::Occupied(p + Vector3::up() * 1.2f, 0.9f, blockMask)) continue;
        place = {from, to, along, p};
        return true;
    }
    return false;
}

GameObject* TrafficSpawner::TakeCar(int templateIndex, const Vector3& position,
                                    const Vector3& heading) {
    const Quaternion rotation = Quaternion::LookRotation(heading);
    // Only a car cloned from the same template is reused, so the random choice of template still
    // decides which model appears.
    auto it = std::find_if(pool_.begin(), pool_.end(), [templateIndex](const Car& c) {
        return c.templateIndex == templateIndex && !Dead(c.object);
    });
    if (it != pool_.end()) {
        GameObject* go = it->object.get();
        pool_.erase(it);
        // Placed while inactive, so its body appears there instead of sweeping across.
        go->transform()->SetPositionAndRotation(position, rotation);
        go->SetActive(true);
        return go;
    }
    GameObject* original = carTemplates[size_t(templateIndex)].get();
    if (!original) {
        // warned_ is shared by all of the spawner's messages: only the first problem is logged,
        // not one for every pass.
        if (!warned_)
            Debug::LogError("TrafficSpawner on '" + gameObject()->name + "': carTemplates[" +
                            std::to_string(templateIndex) + "] is missing");
        warned_ = true;
        return nullptr;
    }
    GameObject* go = Instantiate(original, position, rotation);
    if (!go->GetComponent<TrafficCar>()) {
        if (!warned_)
            Debug::LogError("TrafficSpawner on '" + gameObject()->name + "': carTemplates[" +
                            std::to_string(templateIndex) + "] ('" + original->name +
                            "') has no TrafficCar");
        warned_ = true;
        Destroy(go);
        return nullptr;
    }
    go->tag = kTrafficTag;
    return go;
}

bool TrafficSpawner::Spawn() {
    if (carTemplates.empty()) {
        if (!warned_)
            Debug::LogWarning("TrafficSpawner on '" + gameObject()->name +
                              "': carTemplates is empty, no traffic");
        warned_ = true;
        return false;
    }
    Place place;
    if (!FindPlace(place)) return false;
    int index = rng_.Range(int(carTemplates.size()));
    // Any failure in TakeCar, such as an empty template slot, also ends this pass of Check.
    GameObject* go = TakeCar(index, place.position, place.to->position() - place.from->position());
    if (!go) return false;
    auto* car = go->GetComponent<TrafficCar>();
    car->spawner_ = this;
    // Each car gets its own generator, so its choices at forks don't disturb the spawner's draws.
    // Setting the lowest bit keeps the state from being 0.
    car->rng_.state = rng_.Next() | 1;
    // keepPose is true because TakeCar has already set the Transform. The car starts at half its
    // top speed, 6 m/s for the default 12, so it doesn't appear standing in the lane.
    car->Place(place.from, place.to, place.along, car->maxSpeed * 0.5f, true);
    active_.push_back({go, index});
    return true;
}

namespace {
Registration<TrafficSpawner, Behaviour> trafficSpawnerType("TrafficSpawner", [](auto& t) {
    t.Field("carTemplates", &TrafficSpawner::carTemplates);
    t.Field("maxCars", &TrafficSpawner::maxCars);
    t.Field("spawnRadius", &TrafficSpawner::spawnRadius);
    t.Field("minSpawnDistance", &TrafficSpawner::minSpawnDistance);
    t.Field("despawnRadius", &TrafficSpawner::despawnRadius);
    t.Field("spawnClearance", &TrafficSpawner::spawnClearance);
    t.Field("checkInterval", &TrafficSpawner::checkInterval);
    t.Field("spawnsPerCheck", &TrafficSpawner::spawnsPerCheck);
    t.Field("spawnAttempts", &TrafficSpawner::spawnAttempts);
    t.Field("blockMask", &TrafficSpawner::blockMask);
    t.Field("seed", &TrafficSpawner::seed);
    t.Field("waypoints", &TrafficSpawner::waypoints);
    t.template ReadOnly<int>("activeCount",
                             [](const TrafficSpawner& s) { return s.activeCount(); });
    t.template ReadOnly<int>("pooledCount",
                             [](const TrafficSpawner& s) { return s.pooledCount(); });
    t.Method("Check", &TrafficSpawner::Check);
    t.Method("DespawnAll", &TrafficSpawner::DespawnAll);
});
}  // namespace

}  // namespace quill
