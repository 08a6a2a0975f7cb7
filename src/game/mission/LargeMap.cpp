/*
 * Switches between the full-screen map and the driving view by turning scene objects on and off.
 * Both button handlers fetch each object through Need just before switching it, so an unset field
 * throws at its own step and the switches made before that step stay in effect.
 */
#include "game/mission/LargeMap.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"

namespace quill {

// Turns an unset reference into an exception that names the object and the field, so callers can
// use the result without a null test.
GameObject& LargeMap::Need(const Ref<GameObject>& field, const char* fieldName) const {
    GameObject* go = field.get();
    if (!go)
        throw std::runtime_error("LargeMap on '" + name() + "': field '" + fieldName +
                                 "' is not set");
    return *go;
}

void LargeMap::ShowMapButton() {
    Need(map, "map").SetActive(true);
    Need(closeMapButton, "closeMapButton").SetActive(true);
    Need(mainCamera, "mainCamera").SetActive(false);
    Need(mapParts, "mapParts").SetActive(false);
}

void LargeMap::CloseMapButton() {
    Need(map, "map").SetActive(false);
    // The mission type is read when the map closes, not remembered from when it opened.
    if (GameManager::Instance().missionType == "HeliFlying")
        Need(heliCam, "heliCam").SetActive(true);
    else
        Need(mainCamera, "mainCamera").SetActive(true);
    Need(mapParts, "mapParts").SetActive(true);
    Need(closeMapButton, "closeMapButton").SetActive(false);
}

namespace {
Registration<LargeMap, Behaviour> largeMapType("LargeMap", [](auto& t) {
    t.Field("map", &LargeMap::map);
    t.Field("mainCamera", &LargeMap::mainCamera);
    t.Field("heliCam", &LargeMap::heliCam);
    t.Field("mapParts", &LargeMap::mapParts);
    t.Field("closeMapButton", &LargeMap::closeMapButton);
    t.Method("ShowMapButton", &LargeMap::ShowMapButton);
    t.Method("CloseMapButton", &LargeMap::CloseMapButton);
});
}  // namespace

}  // namespace quill
