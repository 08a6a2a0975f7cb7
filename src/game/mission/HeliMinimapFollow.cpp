/*
 * Points the minimap at this helicopter each time the drone controller beside it raises
 * `activated`. Awake finds the controller, subscribes to it and catches up with one direct call if
 * it is already running; OnDestroy drops the subscription through the stored reference.
 */
#include "game/mission/HeliMinimapFollow.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "packages/drone/DroneController.h"
#include "packages/minimap/Minimap.h"

namespace quill {

void HeliMinimapFollow::Awake() {
    DroneController* drone = GetComponent<DroneController>();
    if (!drone) {
        Debug::LogWarning("HeliMinimapFollow on '" + name() + "': no DroneController beside it");
        return;
    }
    drone_ = drone;
    // The listener keeps a Ref and resolves it at each call, so a component that is gone by then
    // is skipped.
    Ref<HeliMinimapFollow> self = this;
    listener_ = drone->activated.AddListener([self] {
        if (HeliMinimapFollow* f = self.get()) f->FollowHeli();
    });
    // The controller may have woken first.
    if (drone->isActiveAndEnabled()) FollowHeli();
}

void HeliMinimapFollow::OnDestroy() {
    if (DroneController* drone = drone_.get()) drone->activated.RemoveListener(listener_);
}

void HeliMinimapFollow::FollowHeli() {
    const GameManager& gm = GameManager::Instance();
    // Both conditions must hold: mission 4 of another mode still retargets the map.
    if (gm.gameMode == "Sports" && gm.missionNumber == 4) return;
    if (Minimap* map = Minimap::GetCurrent()) map->Follow(gameObject());
}

namespace {
Registration<HeliMinimapFollow, Behaviour> heliMinimapFollowType("HeliMinimapFollow", [](auto& t) {
    t.Method("FollowHeli", &HeliMinimapFollow::FollowHeli);
});
}  // namespace

}  // namespace quill
