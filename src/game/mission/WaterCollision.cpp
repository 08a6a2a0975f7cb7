/*
 * Opens the drowned dialog when a collider tagged "Car" enters the trigger; other colliders, an
 * absent game controller or an empty dialog reference make it do nothing.
 */
#include "game/mission/WaterCollision.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/mission/NGameController.h"

namespace quill {

void WaterCollision::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag("Car")) return;
    NGameController* game = NGameController::Instance.get();
    if (!game) return;
    if (GameObject* dialog = game->drownedDialog.get()) dialog->SetActive(true);
}

namespace {
Registration<WaterCollision, Behaviour> waterCollisionType("WaterCollision", [](auto&) {});
}  // namespace

}  // namespace quill
