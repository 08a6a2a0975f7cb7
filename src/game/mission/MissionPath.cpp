/*
 * Hides the object tagged "CheckPoint" when the route is disabled, if one is found, and registers
 * the waypoint list.
 */
#include "game/mission/MissionPath.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quill {

void MissionPath::OnDisable() {
    if (GameObject* marker = GameObject::FindWithTag("CheckPoint")) marker->SetActive(false);
}

namespace {
Registration<MissionPath, Behaviour> missionPathType("MissionPath", [](auto& t) {
    t.Field("wayPoints", &MissionPath::wayPoints);
});
}  // namespace

}  // namespace quill
