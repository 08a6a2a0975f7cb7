/*
 * Draws a line from the object tagged "Heli" to the target and switches its own object off once
 * they are close. OnEnable finds the helicopter, and Update redraws both ends as they move.
 */
#include "game/mission/HeliLineRenderer.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

void HeliLineRenderer::OnEnable() {
    GameObject* found = GameObject::FindWithTag("Heli");
    // Looked up anew on each activation; if none is found, Update does nothing.
    heli = found ? found->transform() : nullptr;
}

void HeliLineRenderer::Update() {
    Transform* h = heli.get();
    Transform* t = target.get();
    if (!h || !t) return;
    // A distance of exactly kHideDistance already counts as close.
    if (Vector3::Distance(h->position(), t->position()) > kHideDistance) {
        if (LineRenderer* line = lr.get()) {
            // Index 1 needs at least two points; a line that has more keeps its count.
            if (line->positionCount() < 2) line->SetPositionCount(2);
            line->SetPosition(0, h->position());
            line->SetPosition(1, t->position());
        }
    } else {
        gameObject()->SetActive(false);
    }
}

namespace {
Registration<HeliLineRenderer, Behaviour> heliLineRendererType("HeliLineRenderer", [](auto& t) {
    t.Field("lr", &HeliLineRenderer::lr);
    t.Field("heli", &HeliLineRenderer::heli);
    t.Field("target", &HeliLineRenderer::target);
});
}  // namespace

}  // namespace quill
