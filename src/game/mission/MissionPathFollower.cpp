/*
 * Walks one checkpoint marker along a route of waypoints as the object carrying this component
 * drives through it. Start borrows the marker from NGameController and takes the mission holder's
 * first child as route; SecondPath switches to the second child. Both go through TakePath, which
 * resets the state that OnTriggerEnter then advances: missionPath, visitedNode and the marker's
 * position.
 */
#include "game/mission/MissionPathFollower.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/mission/MissionPath.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/session/GameManager.h"

namespace quill {

void MissionPathFollower::Start() {
    Debug::Log(std::string("Trans    ") +
               (GameManager::Instance().isCarTransportMission ? "True" : "False"));
    if (SceneManager::GetActiveScene().name != "GamePlay") return;
    // Must come before FirstPath, since TakePath uses the marker at once. SecondPath also reads a
    // set checkPoint as the sign that this is the gameplay scene.
    checkPoint = NGameController::Instance->checkPoint;
    FirstPath();
}

void MissionPathFollower::FirstPath() {
    Debug::Log("FirstPath");
    GameManager::Instance().isSecondPath = true;
    TakePath(0);
}

void MissionPathFollower::SecondPath() {
    // Outside the gameplay scene (the older mode) no route was ever taken: nothing to guide.
    if (!checkPoint) return;
    TakePath(1);
}

void MissionPathFollower::TakePath(int child) {
    checkPoint->SetActive(true);
    // NGameController sets nMissionController before it spawns the truck, so the holder is known
    // by the time the truck's Start gets here.
    GameObject* holder = NGameController::Instance->nMissionController->gameObject();
    auto fault = [&](const std::string& what) {
        return std::runtime_error("MissionPathFollower on '" + name() + "': mission holder '" +
                                  holder->name + "' " + what);
    };
    if (child >= holder->transform()->childCount())
        throw fault("has no child " + std::to_string(child) + " with a MissionPath");
    GameObject* route = holder->transform()->GetChild(child)->gameObject();
    missionPath = route->GetComponent<MissionPath>();
    if (!missionPath) throw fault("child '" + route->name + "' has no MissionPath");
    if (missionPath->wayPoints.empty())
        throw fault("child '" + route->name + "': MissionPath.wayPoints is empty");
    checkPoint->transform()->SetPosition(missionPath->wayPoints[0]->position());
    // Restarting at 0 lets the second route begin at its first waypoint even if the first was left
    // half driven.
    visitedNode = 0;
}

void MissionPathFollower::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("CheckPoint")) return;
    // No route taken (a truck outside the gameplay scene): nothing to walk.
    if (!missionPath) return;
    // Asked last, so contacts with other tags, or without a route, do not reach pass_.
    if (!pass_.First()) return;
    ++visitedNode;
    if (AudioSource* source = checkPointAudioSource.get())
        source->Play();
    else
        // The chime is missing, not the route: guidance goes on.
        Debug::LogError("MissionPathFollower on '" + name() +
                        "': checkPointAudioSource is not set");
    const auto& wayPoints = missionPath->wayPoints;
    // With three waypoints, the first two passes move the marker to entries 1 and 2; the third
    // makes visitedNode 3 and hides it. TakePath shows it again.
    if (size_t(visitedNode) >= wayPoints.size())
        checkPoint->SetActive(false);
    else
        checkPoint->transform()->SetPosition(wayPoints[size_t(visitedNode)]->position());
}

namespace {
// These strings are the names that callers by name look up, such as MissionLinks for SecondPath.
Registration<MissionPathFollower, Behaviour> missionPathFollowerType(
    "MissionPathFollower", [](auto& t) {
        t.Field("checkPoint", &MissionPathFollower::checkPoint);
        t.Field("missionPath", &MissionPathFollower::missionPath);
        t.Field("visitedNode", &MissionPathFollower::visitedNode);
        t.Field("checkPointAudioSource", &MissionPathFollower::checkPointAudioSource);
        t.Method("FirstPath", &MissionPathFollower::FirstPath);
        t.Method("SecondPath", &MissionPathFollower::SecondPath);
    });
}  // namespace

}  // namespace quill
