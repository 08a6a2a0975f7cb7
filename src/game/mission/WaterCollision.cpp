#include "game/mission/WaterCollision.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/mission/NGameController.h"
#include "game/mission/PlayerVehicle.h"

namespace quill {

void WaterCollision::OnTriggerEnter(Collider* other) {
    // A story car, or whatever the player controls now (truck, helicopter, a coupled
    // trailer): all of them would sink with the clock running and nothing to do.
    if (!other || !(other->CompareTag("Car") || PlayerVehicle::Owns(other->gameObject()))) return;
    NGameController* game = NGameController::Instance.get();
    if (!game) return;
    if (GameObject* dialog = game->drownedDialog.get()) dialog->SetActive(true);
}

namespace {
Registration<WaterCollision, Behaviour> waterCollisionType("WaterCollision", [](auto&) {});
}  // namespace

}  // namespace quill
