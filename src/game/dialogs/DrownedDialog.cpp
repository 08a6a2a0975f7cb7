/*
 * Puts the player's vehicle back on the mission's first spawn point and then resets the follow
 * camera. Recover looks up the controller, the mission and the spawn point before it moves
 * anything, so a setup error that throws there leaves the vehicle where it was. A missing vehicle
 * or camera is only warned about, and the remaining steps still run.
 */
#include "game/dialogs/DrownedDialog.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/dialogs/DialogActions.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/session/GameManager.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

void DrownedDialog::Recover() {
    NGameController& controller = DialogActions::Controller(*this);
    // missionNumber is used as the list index as it stands, with no offset.
    GameObject* holder = SetEntry(controller, controller.missions,
                                  GameManager::Instance().missionNumber, "missions");
    auto* mission = holder->GetComponent<NMissionController>();
    if (!mission)
        throw std::invalid_argument("DrownedDialog: no NMissionController on '" + holder->name +
                                    "'");
    Transform* spawn = SetEntry(*mission, mission->carSpawnPositions, 0, "carSpawnPositions");
    // The player's vehicle; with none marked, the first the scene holds.
    KestroCarController* vehicle = KestroCarController::playerVehicle();
    if (!vehicle) vehicle = FindObjectOfType<KestroCarController>();
    if (vehicle) {
        // Out of the water with every motion stopped, so it does not land still sinking.
        vehicle->Teleport(spawn->position(), spawn->rotation());
    } else {
        Debug::LogWarning("DrownedDialog: no vehicle to take out of the water");
    }
    // Comes after the teleport, when the vehicle already stands at the spawn point. A missing
    // camera object and one without a KestroCamera end in the same warning.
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
