/*
 * Plays a mission by giving the player's vehicle scripted inputs, one step per Tick. Tick finds
 * out which controller runs the scene, stops on open dialogs, hands challenge levels to
 * challenge_, and otherwise picks a truck, car or helicopter routine by mission type; TickOlder
 * and PlayOlder cover missions run by GameHandler. Those routines plan a leg (vehicle_, goal_,
 * hasLeg_ and a DrivePilot or FlyPilot) only when the current one no longer fits, then step it. A
 * cleared hasLeg_ is the signal to plan afresh, and Release also takes the scripted input off the
 * vehicle.
 */
#include "game/autopilot/MissionAutopilot.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/autopilot/LaneRoute.h"
#include "game/mission/GameHandler.h"
#include "game/mission/MissionHandler.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/mission/TrailerConnector.h"
#include "game/session/GameManager.h"
#include "packages/drone/DroneController.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill {
namespace {

// The drive pilot is stepped by this fixed slice, not by measured frame time, so one Tick stands
// for 1/60 s of driving.
constexpr float kDt = 1.0f / 60;
// A car carrier's middle lies this far behind its kingpin.
constexpr float kKingpinToMiddle = 8.0f;

bool Active(const Ref<GameObject>& go) {
    return go.get() && go->activeInHierarchy();
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

float GroundDistance(const Vector3& a, const Vector3& b) {
    return Flat(b - a).magnitude();
}

// The drone being flown now: enabled on a body that is not parked.
DroneController* FlyingDrone() {
    // A drone without a Rigidbody is not treated as parked and can be returned; the first match
    // wins.
    for (DroneController* d : FindObjectsOfType<DroneController>()) {
        if (!d->isActiveAndEnabled()) continue;
        auto* body = d->GetComponent<Rigidbody>();
        if (body && body->isKinematic()) continue;
        return d;
    }
    return nullptr;
}

// A route to `goal` that arrives heading along `heading`: over the lanes to a point
// `runUp` metres short of it, then straight in.
std::vector<Vector3> Approach(const Transform& from, const Vector3& goal, const Vector3& heading,
                              float runUp) {
    const Vector3 start = from.position();
    // Flattened, so the points built from it keep the goal's height. With runUp 40 they lie 56,
    // 40, 20 and 0 m short of the goal; with runUp 12 they lie 16.8, 12, 6 and 0 m short.
    const Vector3 dir = Flat(heading).normalized();
    // A lead-in before the run-up takes the turn onto it, so the run-up itself is straight.
    const Vector3 leadIn = goal - dir * (runUp * 1.4f);
    const Vector3 entry = goal - dir * runUp;
    std::vector<Vector3> route;
    // Within 45 m of the lead-in the lanes are skipped and the route starts out empty.
    if (GroundDistance(start, leadIn) > 45) route = LaneRoute::Plan(start, from.forward(), leadIn);
    // A lane route ending within half a metre of the lead-in gets its last point moved onto it;
    // otherwise the lead-in is added. Either way the route is not empty when back() is called, and
    // the three points pushed after it are the run-up that callers count with exactTail = 3.
    if (route.empty() || GroundDistance(route.back(), leadIn) > 0.5f) route.push_back(leadIn);
    route.back() = leadIn;
    route.push_back(entry);
    route.push_back(goal - dir * (runUp * 0.5f));
    route.push_back(goal);
    return route;
}

}  // namespace

MissionAutopilot& MissionAutopilot::Get() {
    static auto* pilot = new MissionAutopilot();
    return *pilot;
}

// In challenge mode, with the gameplay controller present, the challenge pilot reports for itself.
// Otherwise the text is phase_ followed by what is known: the vehicle, the goal of a live leg, and
// the obstacle Guarded last braked for.
std::string MissionAutopilot::status() const {
    // The session keeps its challenge flag outside the gameplay scene.
    if (GameManager::Instance().isChallengeMode && NGameController::Instance.get())
        return challenge_.status();
    std::string s = phase_;
    auto at = [](const Vector3& v) {
        char b[64];
        std::snprintf(b, sizeof b, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
        return std::string(b);
    };
    if (GameObject* v = vehicle_.get()) {
        s += ", " + v->name + " at " + at(v->transform()->position());
        if (auto* car = v->GetComponent<KestroCarController>()) {
            char b[96];
            const KestroInputs& in = car->inputs();
            std::snprintf(b, sizeof b, " %.0f km/h (gas %.2f brake %.2f steer %.2f)",
                          car->forwardSpeed(), in.gas, in.brake, in.steer);
            s += b;
        }
    }
    if (hasLeg_) s += ", heading for " + at(goal_);
    if (!blockedBy_.empty()) s += ", waiting for " + blockedBy_ + " ahead";
    return s;
}

// A connector behind the truck's origin has a negative local z, so the sign is flipped: z = -3
// gives an offset of 3. A truck without a connector gets 2.25. The value is kept by instance ID
// and measured again only when a different truck comes in.
float MissionAutopilot::HitchOffset(const GameObject& truck) {
    if (hitchTruck_ != truck.GetInstanceID()) {
        const auto* c = truck.GetComponentInChildren<TrailerConnector>();
        hitch_ = c ? -c->transform()->localPosition().z : 2.25f;
        hitchTruck_ = truck.GetInstanceID();
    }
    return hitch_;
}

// The vehicle has to let go of its scripted input first: the assignment at the end wipes vehicle_,
// and with it the way to reach that vehicle.
void MissionAutopilot::Reset() {
    Release();
    challenge_.Reset();
    *this = MissionAutopilot();
}

// Leaves vehicle_, goal_ and phase_ as they are; dropping hasLeg_ is what makes the next routine
// plan anew. The vehicle may be a car or a drone, so both components are tried, and one that is
// gone is skipped.
void MissionAutopilot::Release() {
    if (GameObject* v = vehicle_.get()) {
        if (auto* car = v->GetComponent<KestroCarController>()) car->ClearScriptedInput();
        if (auto* drone = v->GetComponent<DroneController>()) drone->ClearScriptedInput();
    }
    hasLeg_ = false;
}

void MissionAutopilot::Leg(const std::string& phase, std::vector<Vector3> route,
                           DrivePilot::Options options, GameObject* vehicle, const Vector3& goal) {
    // Has to run before vehicle_ is overwritten, or the old vehicle would keep its last scripted
    // input. Replanning for the same vehicle leaves the input in place until the caller sets the
    // next one.
    if (vehicle_.get() != vehicle) Release();
    phase_ = phase;
    drive_ = DrivePilot(std::move(route), options);
    vehicle_ = vehicle;
    goal_ = goal;
    hasLeg_ = true;
}

bool MissionAutopilot::Tick() {
    NGameController* ctrl = NGameController::Instance.get();
    if (!ctrl || !ctrl->isActiveAndEnabled()) {
        // The older trailer-delivery scene has its own controller.
        if (GameHandler* older = FindObjectOfType<GameHandler>();
            older && older->isActiveAndEnabled())
            return TickOlder(*older);
        phase_ = "waiting for the gameplay scene";
        return false;
    }
    // Checked ahead of the other dialogs, so a finished mission returns true even if one of those
    // is open as well.
    if (Active(ctrl->missionCompleteDialog)) {
        Release();
        phase_ = "mission complete";
        return true;
    }
    // These dialogs stop the driving without ending the run: the leg is dropped and false
    // returned, so once the dialog closes the next tick plans from wherever the vehicle then
    // stands.
    for (const Ref<GameObject>* d :
         {&ctrl->timeOverDialog, &ctrl->repairDialog, &ctrl->drownedDialog})
        if (Active(*d)) {
            Release();
            challenge_.Reset();
            phase_ = "stopped: " + (*d)->name + " is open";
            return false;
        }
    // Challenge levels bypass the mission types below. The challenge pilot's phase is copied so
    // that phase() reports it too.
    if (GameManager::Instance().isChallengeMode) {
        challenge_.Tick(*ctrl);
        phase_ = challenge_.phase();
        return false;
    }
    NMissionController* mission = ctrl->nMissionController.get();
    if (!mission || !mission->isActiveAndEnabled()) {
        phase_ = "waiting for a mission";
        return false;
    }
    // A type other than the two named here is played as car driving.
    const std::string& type = mission->currentMissionType;
    if (type == "TruckTransport")
        DriveTruck(*ctrl, *mission);
    else if (type == "HeliFlying")
        FlyHeli(*mission);
    else
        DriveCar(*mission);
    return false;
}

// Gas and brake are overridden only when traffic or a walker is the first foreign thing on one of
// three rays; steering passes through. Below 1 m/s, or with no gas, the input comes back untouched
// and blockedBy_ keeps its last value.
KestroInputs MissionAutopilot::Guarded(KestroCarController& car, KestroInputs in) const {
    // From km/h to m/s, which the reach below is worked out in.
    const float speed = car.forwardSpeed() / 3.6f;
    if (speed < 1 || in.gas <= 0) return in;
    const Transform* t = car.transform();
    const Rigidbody* own = car.rigidbody();
    const Vector3 fwd = Flat(t->forward()).normalized();
    // A 12 m margin plus the stopping distance v * v / (2 * a) at 3 m/s²: at 36 km/h, which is 10
    // m/s, that makes 12 + 100 / 6, about 28.7 m.
    const float reach = 12 + speed * speed / (2 * 3.0f);
    // The world as this frame's physics step left it: only traffic and walkers are looked
    // for, and they moved before the step.
    Physics::QueryScope solidOnly(false, false);
    bool blocked = false;
    for (float side : {-0.8f, 0.0f, 0.8f}) {
        // The rays leave 0.9 m above the car's origin, on the centre line and 0.8 m to either
        // side; {z, 0, -x} is the heading turned by a quarter turn on the ground.
        Vector3 at = t->position() + Vector3::up() * 0.9f + Vector3{fwd.z, 0, -fwd.x} * side;
        float left = reach;
        RaycastHit hit;
        // Past our own body (and whatever it tows) to the first thing ahead.
        while (left > 0 && Physics::Raycast(at, fwd, hit, left)) {
            Collider* c = Physics::ColliderOf(hit);
            const Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
            const bool mine = body && (body == own ||
                                       body->gameObject()->transform()->IsChildOf(car.transform()));
            if (c && !mine) {
                // The first foreign collider settles this ray either way, so a wall hides the
                // traffic behind it. The tags are matched exactly, spelling included.
                const std::string& tag = c->gameObject()->tag;
                blocked = tag == "TrafficCar" || tag == "Pedestrain" || tag == "FemalePedestrain";
                if (blocked) blockedBy_ = c->gameObject()->name;
                break;
            }
            // The extra 5 cm starts the next ray beyond the surface just hit, which could
            // otherwise be hit again. It also shortens `left` on each pass, so the loop ends.
            const float step = hit.distance + 0.05f;
            at = at + fwd * step;
            left -= step;
        }
        if (blocked) break;
    }
    if (blocked) {
        in.gas = 0;
        in.brake = 1;
    } else {
        // Reached only when none of the three rays was blocked, so status() stops naming an
        // obstacle.
        blockedBy_.clear();
    }
    return in;
}

// The session's isTrailerAttach flag splits the job in two: Couple runs until it is set, Tow
// afterwards. A missing piece only sets a waiting phase and is looked for again on the next tick.
void MissionAutopilot::DriveTruck(NGameController& ctrl, NMissionController& mission) {
    GameObject* truck = ctrl.selectedTruck.get();
    auto* car = truck ? truck->GetComponent<KestroCarController>() : nullptr;
    if (!car) {
        phase_ = "waiting for the truck";
        return;
    }
    if (!GameManager::Instance().isTrailerAttach) {
        GameObject* trailer = mission.tempTrailer.get();
        if (!trailer) {
            phase_ = "waiting for the trailer";
            return;
        }
        Couple(*truck, *car, *trailer);
        return;
    }
    GameObject* target = mission.carParkingPrefab.get();
    if (!target || !target->activeInHierarchy()) {
        phase_ = "waiting for the delivery point";
        // Replaces the input left over from the last coupling step while there is nowhere to
        // drive.
        car->SetScriptedInput(KestroInputs{0, 0, 0, 1});
        return;
    }
    // The trailer's middle over the point.
    const Transform* pt = target->transform();
    const Vector3 fwd = Flat(pt->forward()).normalized();
    // The point marks the trailer's middle, so the kingpin belongs 8 m ahead of it. Tow adds the
    // hitch offset on top: with 2.25 the truck's origin is to stop 10.25 m past the point.
    Tow(*truck, *car, pt->position() + fwd * kKingpinToMiddle, fwd);
}

void MissionAutopilot::Couple(GameObject& truck, KestroCarController& car,
                              const GameObject& trailer) {
    // Back straight onto the kingpin; each try reaches a little further in.
    const Transform* tt = trailer.transform();
    // A smaller offset puts the goal closer to the trailer: with a hitch offset of 2.25 the tries
    // aim 2.25, 1.85, 1.45 m ahead of its origin and so on, down to -0.95 once eight have failed.
    const Vector3 goal = tt->position() + Flat(tt->forward()).normalized() *
                                              (HitchOffset(truck) - 0.4f * float(couplingTries_));
    if (!hasLeg_ || phase_ != "coupling" || vehicle_.get() != &truck) {
        DrivePilot::Options o;
        o.cruiseSpeed = 6;
        o.arriveSpeed = 2;
        o.stopRadius = 0.35f;
        o.waypointRadius = 2;
        Leg("coupling", {goal}, o, &truck, goal);
    }
    // Guarded is left out because it looks only ahead, while this leg backs up.
    car.SetScriptedInput(drive_.Step(DrivePilot::StateOf(car), kDt).Clamped());
    // Standing at the goal while still being called means the trailer has not attached. Dropping
    // the leg makes the next tick plan one 0.4 m further in; after eight increments the goal stays
    // where it is.
    if (drive_.arrived() && std::fabs(car.forwardSpeed()) < 0.3f && couplingTries_ < 8) {
        ++couplingTries_;
        hasLeg_ = false;
    }
}

void MissionAutopilot::Tow(GameObject& truck, KestroCarController& car, const Vector3& kingpin,
                           const Vector3& heading) {
    const Vector3 fwd = Flat(heading).normalized();
    // The truck stops its hitch offset beyond the kingpin's place.
    const Vector3 goal = kingpin + fwd * HitchOffset(truck);
    // The target may shift by up to 3 m before the route is planned again, so a small movement
    // does not restart the approach.
    if (!hasLeg_ || phase_ != "delivering" || GroundDistance(goal_, goal) > 3) {
        DrivePilot::Options o;
        o.cruiseSpeed = 28;
        o.arriveSpeed = 4;
        o.stopRadius = 1.5f;
        o.allowReverse = false;
        o.waypointRadius = 7;
        o.exactTail = 3;  // the run-up
        // The 40 m run-up is straight, which gives the trailer room to swing into line behind the
        // truck before the stop.
        Leg("delivering", Approach(*truck.transform(), goal, fwd, 40), o, &truck, goal);
    }
    car.SetScriptedInput(Guarded(car, drive_.Step(DrivePilot::StateOf(car), kDt).Clamped()));
}

void MissionAutopilot::DriveCar(NMissionController& mission) {
    GameObject* player = KestroPlayerVehicle::Get();
    auto* car = player ? player->GetComponent<KestroCarController>() : nullptr;
    GameObject* target = mission.carParkingPrefab.get();
    if (!car || !target || !target->activeInHierarchy()) {
        // Drops the leg, so the car that was just parked gets no more scripted input while the
        // next one is awaited.
        Release();
        phase_ = "waiting for the next car";
        return;
    }
    Park(*player, *car, *target);
}

void MissionAutopilot::Park(GameObject& player, KestroCarController& car,
                            const GameObject& target) {
    const Transform* pt = target.transform();
    const Vector3 goal = pt->position();
    const Vector3 fwd = Flat(pt->forward()).normalized();
    // Planned again when the controls pass to another car or the spot moves by more than half a
    // metre; otherwise the leg already under way carries on.
    if (!hasLeg_ || vehicle_.get() != &player || GroundDistance(goal_, goal) > 0.5f) {
        // Raised spots (trailer and helicopter decks) take a long straight run up the ramp.
        const bool deck = goal.y > 0.3f;
        const Transform* ct = player.transform();
        std::vector<Vector3> route;
        if (ct->position().y > 0.3f) {
            // Standing on a deck: drive down off it first.
            route.push_back(ct->position() + Flat(ct->forward()).normalized() * 14);
        }
        std::vector<Vector3> rest = Approach(*ct, goal, fwd, deck ? 36.0f : 12.0f);
        // Applies only after a drive-off point. The short version still has three points, as
        // exactTail below expects: 36, 18 and 0 m short of a deck spot, or 12, 6 and 0 m short of
        // one on the ground.
        if (!route.empty() && GroundDistance(route.back(), rest.front()) < 45) {
            // Close: skip the lanes.
            rest = {goal - fwd * (deck ? 36.0f : 12.0f), goal - fwd * (deck ? 18.0f : 6.0f), goal};
        }
        route.insert(route.end(), rest.begin(), rest.end());
        DrivePilot::Options o;
        o.cruiseSpeed = 28;
        // A deck spot gets a slower arrival, a tighter stop, closer waypoints and no reversing.
        o.arriveSpeed = deck ? 3 : 5;
        o.stopRadius = deck ? 0.6f : 1.0f;
        o.waypointRadius = deck ? 2.5f : 4.0f;
        o.exactTail = 3;  // the run-up
        o.allowReverse = !deck;
        Leg(deck ? "driving onto the deck" : "parking", route, o, &player, goal);
    }
    car.SetScriptedInput(Guarded(car, drive_.Step(DrivePilot::StateOf(car), kDt).Clamped()));
}

void MissionAutopilot::FlyHeli(NMissionController& mission) {
    DroneController* drone = FlyingDrone();
    GameObject* target = mission.carParkingPrefab.get();
    if (!drone || !target || !target->activeInHierarchy()) {
        phase_ = "waiting for the helicopter";
        return;
    }
    const Vector3 goal = target->transform()->position();
    // Leg() would build a DrivePilot, so the shared leg fields are set by hand here. Release comes
    // first because it needs the old vehicle_ to clear its input.
    if (!hasLeg_ || vehicle_.get() != drone->gameObject() || GroundDistance(goal_, goal) > 1) {
        Release();
        FlyPilot::Options o;
        o.cruiseHeight = 35;  // over the tallest buildings
        fly_ = FlyPilot(goal, o);
        vehicle_ = drone->gameObject();
        goal_ = goal;
        hasLeg_ = true;
        phase_ = "flying";
    }
    fly_.Fly(*drone);
}

// Keeps Tick's contract: true only while the completion dialog is open, which is checked before
// the failure dialog.
bool MissionAutopilot::TickOlder(GameHandler& handler) {
    if (Active(handler.missionCompleteDialog)) {
        Release();
        phase_ = "mission complete";
        return true;
    }
    if (Active(handler.missionFailedDialog)) {
        Release();
        phase_ = "stopped: " + handler.missionFailedDialog->name + " is open";
        return false;
    }
    PlayOlder(handler);
    return false;
}

void MissionAutopilot::PlayOlder(GameHandler& handler) {
    const GameManager& session = GameManager::Instance();
    // Done ahead of the early returns, so an old leg is dropped even while the new mission is not
    // active yet. With couplingTries_ back at 0 the first coupling goal is the full hitch offset
    // again.
    if (olderMission_ != session.mission_no) {
        // A new mission: its trailer and cars are new, so is every leg.
        Release();
        couplingTries_ = 0;
        olderMission_ = session.mission_no;
    }
    MissionHandler* mission = handler.missionHandler.get();
    if (!mission || !mission->gameObject()->activeInHierarchy()) {
        phase_ = "waiting for a mission";
        return;
    }
    if (session.isCarTransportMission) {
        // The cars come off the carrier one at a time; each new one gets the controls.
        GameObject* player = KestroPlayerVehicle::Get();
        auto* car = player ? player->GetComponent<KestroCarController>() : nullptr;
        GameObject* target = handler.carParkingPrefab.get();
        if (!car || !target || !target->activeInHierarchy()) {
            Release();
            phase_ = "waiting for the next car";
            return;
        }
        Park(*player, *car, *target);
        return;
    }
    GameObject* truck = handler.selectedTruck.get();
    auto* car =
        truck && truck->activeInHierarchy() ? truck->GetComponent<KestroCarController>() : nullptr;
    if (!car) {
        phase_ = "waiting for the truck";
        return;
    }
    // Only the first trailer in the list is played; an empty list counts as still waiting.
    GameObject* trailer = mission->trailers.empty() ? nullptr : mission->trailers.front().get();
    if (!trailer) {
        phase_ = "waiting for the trailer";
        return;
    }
    if (!session.isTrailerAttach) {
        Couple(*truck, *car, *trailer);
        return;
    }
    GameObject* target = handler.endParkingPoint.get();
    if (!target || !target->activeInHierarchy()) {
        phase_ = "waiting for the delivery point";
        car->SetScriptedInput(KestroInputs{0, 0, 0, 1});
        return;
    }
    // The bay's point is where the kingpin stops.
    const Transform* pt = target->transform();
    // Unlike in DriveTruck, no 8 m shift is added. Tow flattens the heading and adds the hitch
    // offset itself.
    Tow(*truck, *car, pt->position(), pt->forward());
}

}  // namespace quill
