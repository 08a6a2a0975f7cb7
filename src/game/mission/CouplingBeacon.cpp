/*
 * Hides the coupling marker's renderer at start when the session's mission type involves no
 * coupling.
 */
#include "game/mission/CouplingBeacon.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/script/TypeInfo.h"
#include "game/session/GameManager.h"

namespace quill {

// "CarLoading" must match exactly, while "Heli" is only a prefix: rfind from position 0 can match
// nowhere else. Other types, even an empty one, count as coupling.
bool CouplingBeacon::Couples(const std::string& missionType) {
    return missionType != "CarLoading" && missionType.rfind("Heli", 0) != 0;
}

void CouplingBeacon::Start() {
    if (Couples(GameManager::Instance().missionType)) return;
    if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

namespace {
Registration<CouplingBeacon, Behaviour> couplingBeaconType("CouplingBeacon", [](auto&) {});
}  // namespace

}  // namespace quill
