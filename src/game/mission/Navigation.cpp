/*
 * Stretches a two-point line from the vehicle the follow camera tracks to the first path point.
 * Activation schedules a single lookup of that vehicle; the lookup draws once and then opens the
 * redraw in Update, so the line follows both ends as they move.
 */
#include "game/mission/Navigation.h"

#include "engine/core/Debug.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/NGameController.h"
#include "packages/vehicle/KestroCamera.h"

namespace quill {

void Navigation::OnEnable() {
    Invoke("SetPlayer", kPlayerDelay);
}

void Navigation::SetPlayer() {
    // Cleared first, so a missing link anywhere in the chain below leaves it null and `isReady`
    // false.
    player = nullptr;
    if (NGameController* game = NGameController::Instance.get())
        if (GameObject* rig = game->kestroCam.get())
            if (auto* cam = rig->GetComponentInChildren<KestroCamera>(true))
                if (GameObject* target = cam->cameraTarget()) player = target->transform();
    if (pathPoints.empty() || !pathPoints[0])
        Debug::LogWarning("Navigation on '" + name() + "': pathPoints has no first point");
    Draw();
    isReady = bool(player);
}

void Navigation::Update() {
    if (isReady && player) Draw();
}

void Navigation::Draw() {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // Grown to two points but not cut down, which makes indices 0 and 1 valid. Each end is written
    // on its own: a missing one keeps its last position.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    if (Transform* p = player.get()) line->SetPosition(0, p->position());
    if (!pathPoints.empty())
        if (Transform* next = pathPoints[0].get()) line->SetPosition(1, next->position());
}

namespace {
Registration<Navigation, Behaviour> navigationType("Navigation", [](auto& t) {
    t.Field("lineRenderer", &Navigation::lineRenderer);
    t.Field("pathPoints", &Navigation::pathPoints);
    t.Field("player", &Navigation::player);
    t.Field("isReady", &Navigation::isReady);
    // Must match the name given to Invoke.
    t.Method("SetPlayer", &Navigation::SetPlayer);
});
}  // namespace

}  // namespace quill
