/*
 * Feeds a line renderer the world positions of this object and of the target; without a target
 * nothing is sent that frame.
 */
#include "game/mission/RopeRenderer.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

void RopeRenderer::Update() {
    Transform* t = target.get();
    if (!t) return;
    // The list is public and registered, so its length may differ; the two writes below need both
    // slots.
    points.resize(2);
    points[0] = transform()->position();
    points[1] = t->position();
    if (LineRenderer* line = lineRenderer.get()) line->SetPositions(points);
}

namespace {
Registration<RopeRenderer, Behaviour> ropeRendererType("RopeRenderer", [](auto& t) {
    t.Field("target", &RopeRenderer::target);
    t.Field("lineRenderer", &RopeRenderer::lineRenderer);
    t.Field("points", &RopeRenderer::points);
});
}  // namespace

}  // namespace quill
