/*
 * Couples a trailer to the truck and releases it, keeping joint, wheels, map marker, parking
 * target and camera in step with the session's isTrailerAttach flag. A trigger contact leads to
 * Couple; the detach button reaches DetachTrailer through a static function that searches the
 * scene. The flag stops a second coupling and makes a repeated detach do nothing. It has to change
 * before FrameCamera runs, because the camera is given a function that reads it.
 */
#include "game/mission/TrailerConnector.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/LateBinding.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/mission/TruckTrailer.h"
#include "game/session/GameManager.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroDetachTrailerButton.h"
#include "packages/vehicle/KestroWheelCollider.h"

namespace quill {

namespace {
bool TrailerAttached() {
    return GameManager::Instance().isTrailerAttach;
}
// The follow camera frames from the session's flag, connector or not (a car mission's camera
// wraps to third person too).
[[maybe_unused]] const bool cameraHooked = (KestroCamera::trailerCoupled = &TrailerAttached, true);

// The button stores a plain function and no connector, so the connector is looked up at the press;
// if there is none, nothing happens.
void DetachSceneTrailer() {
    if (TrailerConnector* c = FindObjectOfType<TrailerConnector>()) c->DetachTrailer();
}

// The current mission's parking target; none outside the story missions' controller. A
// mission list too short for the mission is a content fault, logged, and coupling goes on.
GameObject* ParkingTarget() {
    NGameController* game = NGameController::Instance.get();
    if (!game) return nullptr;
    // Couple asks for the target before it sets the attach flag, so an exception leaving here
    // would stop the coupling halfway.
    try {
        GameObject* holder =
            SetEntry(*game, game->missions, GameManager::Instance().missionNumber, "missions");
        auto* mission = holder->GetComponent<NMissionController>();
        return mission ? mission->carParkingPrefab.get() : nullptr;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("TrailerConnector: ") + e.what());
        return nullptr;
    }
}
}  // namespace

void TrailerConnector::Awake() {
    KestroDetachTrailerButton::detachAction = &DetachSceneTrailer;
}

void TrailerConnector::OnEnable() {
    GameManager& gm = GameManager::Instance();
    // Each enable resets both flags, which lets OnTriggerEnter accept a trailer again.
    gm.isMissionDone = false;
    gm.isTrailerAttach = false;
    SetMarker(GameObject::FindWithTag("Trailer"), true);
}

void TrailerConnector::OnTriggerEnter(Collider* other) {
    const GameManager& gm = GameManager::Instance();
    if (!other || !other->CompareTag("TrailerConnector") || gm.isTrailerAttach || gm.isMissionDone)
        return;
    // The collider belongs to the connector, and the trailer is its parent; a connector without a
    // parent is ignored.
    GameObject* coupled = other->gameObject()->parentObject();
    if (!coupled) return;
    Couple(coupled, other);
}

void TrailerConnector::Couple(GameObject* coupled, Collider* connector) {
    if (AudioSource* a = audioSource.get()) a->Play();
    // The topmost object of the hierarchy is taken as the truck, so it must carry the Rigidbody
    // that the joint is connected to.
    GameObject* truck = transform()->root()->gameObject();
    trailer = coupled;

    // The trailer's origin moves onto the coupling point, with no change to its rotation, before
    // the joint is connected, so the joint takes hold at the coupled position.
    coupled->transform()->SetPosition(transform()->position());
    // The component's first run searches the ancestors for the towing controller, so it depends on
    // the SetParent below having put the truck above the trailer.
    if (auto* physics = coupled->GetComponent<TruckTrailer>()) physics->SetEnabled(true);
    coupled->transform()->SetParent(truck->transform());
    SetMarker(coupled, false);
    if (auto* rb = coupled->GetComponent<Rigidbody>()) {
        // A kinematic body does not respond to joint forces, and a constrained one cannot follow
        // along its frozen axes, so both limits are lifted for towing.
        rb->SetIsKinematic(false);
        rb->SetConstraints(RigidbodyConstraints::None);
    }
    if (auto* joint = coupled->GetComponent<ConfigurableJoint>())
        joint->SetConnectedBody(truck->GetComponent<Rigidbody>());

    if (GameObject* target = ParkingTarget()) target->SetActive(true);
    SetWheelComponents(coupled, true);
    GameManager::Instance().isTrailerAttach = true;
    FrameCamera();
    if (Component* follower = LateBinding::On(gameObject()->parentObject(), "MissionPathFollower"))
        World::Guard("MissionPathFollower.SecondPath",
                     [follower] { follower->CallMethod("SecondPath"); });

    // Only the drawing stops; the colliders are untouched, so the trailer can be coupled again
    // after a detach.
    if (auto* r = GetComponent<MeshRenderer>()) r->SetEnabled(false);
    if (auto* r = connector->GetComponent<MeshRenderer>()) r->SetEnabled(false);
}

void TrailerConnector::DetachTrailer() {
    GameManager& gm = GameManager::Instance();
    if (!gm.isTrailerAttach) return;
    // Cleared before the trailer is looked at, so even when the trailer object is gone the flag,
    // the parking target and the camera are still reset.
    gm.isTrailerAttach = false;
    GameObject* coupled = trailer.get();
    if (coupled) {
        if (auto* physics = coupled->GetComponent<TruckTrailer>()) physics->SetEnabled(false);
        if (auto* joint = coupled->GetComponent<ConfigurableJoint>())
            joint->SetConnectedBody(nullptr);
        SetMarker(coupled, true);
        SetWheelComponents(coupled, false);
        coupled->transform()->SetParent(nullptr);
    }
    if (GameObject* target = ParkingTarget()) target->SetActive(false);
    FrameCamera();
}

void TrailerConnector::SetWheelComponents(GameObject* trailerObject, bool on) {
    // Wheels are found through a child with exactly this name, and only its direct children are
    // switched; a trailer without it is left as it is.
    Transform* wheels = trailerObject->transform()->Find("Wheel Colliders");
    if (!wheels) return;
    for (int i = 0; i < wheels->childCount(); ++i)
        if (auto* w = wheels->GetChild(i)->gameObject()->GetComponent<KestroWheelCollider>())
            w->SetEnabled(on);
}

void TrailerConnector::SetMarker(GameObject* go, bool on) {
    // OnEnable passes the result of a tag search, which may be null.
    if (!go) return;
    if (auto* marker = go->GetComponent<MinimapMarker>()) marker->SetEnabled(on);
}

void TrailerConnector::FrameCamera() {
    if (KestroCamera* cam = KestroCamera::Current()) cam->ApplyTrailerFraming();
}

namespace {
Registration<TrailerConnector, Behaviour> connectorType("TrailerConnector", [](auto& t) {
    t.Field("trailer", &TrailerConnector::trailer);
    t.Field("audioSource", &TrailerConnector::audioSource);
    t.Method("DetachTrailer", &TrailerConnector::DetachTrailer);
});
}  // namespace

}  // namespace quill
