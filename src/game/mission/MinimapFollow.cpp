/*
 * Gives the minimap its target once, at Start, preferring a Minimap on this object over the
 * current one. A car-transport mission returns before the lookups, so it logs no warning either.
 */
#include "game/mission/MinimapFollow.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "packages/minimap/Minimap.h"

namespace quill {

void MinimapFollow::Start() {
    if (GameManager::Instance().isCarTransportMission) return;
    Minimap* map = GetComponent<Minimap>();
    if (!map) map = Minimap::GetCurrent();
    GameObject* truck = GameObject::FindWithTag("Truck");
    if (!map || !truck) {
        // When both are missing, the message names just the Minimap.
        Debug::LogWarning("MinimapFollow on '" + name() + "': no " +
                          (map ? "object tagged \"Truck\"" : "Minimap") + " to follow with");
        return;
    }
    map->Follow(truck);
}

namespace {
Registration<MinimapFollow, Behaviour> minimapFollowType("MinimapFollow", [](auto&) {});
}  // namespace

}  // namespace quill
