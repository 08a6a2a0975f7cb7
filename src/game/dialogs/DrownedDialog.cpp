#include "game/dialogs/DrownedDialog.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/dialogs/DialogActions.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/mission/PlayerVehicle.h"
#include "game/mission/TrailerConnector.h"
#include "game/session/GameManager.h"
#include "packages/drone/DroneController.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

namespace {

// Every body of the vehicle (its own and a coupled trailer's) stopped where it now stands.
void StopBodies(GameObject& vehicle) {
    for (Rigidbody* rb : vehicle.GetComponentsInChildren<Rigidbody>()) {
        if (rb->isKinematic()) continue;
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
}

// A coupled trailer back straight behind the truck, its kingpin on the fifth wheel, as the
// coupling placed it.
void StraightenTrailer(GameObject& truck) {
    auto* connector = truck.GetComponentInChildren<TrailerConnector>();
    GameObject* trailer = connector ? connector->trailer.get() : nullptr;
    if (!trailer || !GameManager::Instance().isTrailerAttach) return;
    if (trailer->transform()->parent() != truck.transform()) return;
    trailer->transform()->SetPositionAndRotation(connector->transform()->position(),
                                                 truck.transform()->rotation());
}

}  // namespace

void DrownedDialog::Recover() {
    NGameController& controller = DialogActions::Controller(*this);
    GameObject* holder = SetEntry(controller, controller.missions,
                                  GameManager::Instance().missionNumber, "missions");
    auto* mission = holder->GetComponent<NMissionController>();
    if (!mission)
        throw std::invalid_argument("DrownedDialog: no NMissionController on '" + holder->name +
                                    "'");
    // The player's vehicle; with none marked, the first the scene holds.
    GameObject* vehicle = PlayerVehicle::Current();
    if (!vehicle)
        if (auto* any = FindObjectOfType<KestroCarController>()) vehicle = any->gameObject();
    if (!vehicle) {
        Debug::LogWarning("DrownedDialog: no vehicle to take out of the water");
        return;
    }
    // Back where the mission started it: a helicopter at its spawn point, anything else at
    // the first car spawn position (where the truck of a delivery starts too).
    if (vehicle->GetComponent<DroneController>()) {
        if (!mission->heliPosition)
            throw std::invalid_argument("DrownedDialog: NMissionController on '" + holder->name +
                                        "' has no heliPosition");
        vehicle->transform()->SetPositionAndRotation(mission->heliPosition->position(),
                                                     mission->heliPosition->rotation());
        StopBodies(*vehicle);
        return;
    }
    Transform* spawn = SetEntry(*mission, mission->carSpawnPositions, 0, "carSpawnPositions");
    // Out of the water with every motion stopped, so it does not land still sinking.
    if (auto* car = vehicle->GetComponent<KestroCarController>())
        car->Teleport(spawn->position(), spawn->rotation());
    else
        vehicle->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    StraightenTrailer(*vehicle);
    StopBodies(*vehicle);
    GameObject* cam = controller.kestroCam.get();
    if (KestroCamera* follow = cam ? cam->GetComponentInChildren<KestroCamera>(true) : nullptr)
        follow->ResetCamera();
    else
        Debug::LogWarning("DrownedDialog: no KestroCamera on NGameController.kestroCam");
}

namespace {
Registration<DrownedDialog, RecoveryDialog> drownedDialogType("DrownedDialog", [](auto&) {});
}  // namespace

}  // namespace quill
