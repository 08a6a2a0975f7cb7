/*
 * Scrolls the material's main texture horizontally at `speed` texture widths per second.
 */
#include "game/session/DomeTextureMovement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace quill {

void DomeTextureMovement::Update() {
    // Wraps to stay within one width: 0.75 plus a step of 0.5 gives 0.25. A negative speed runs
    // from 0 towards -1.
    offset.x = std::fmod(offset.x + speed * Time::deltaTime, 1.0f);
    rend->material()->mainTextureOffset = Vector2{offset.x, offset.y};
}

namespace {
Registration<DomeTextureMovement, Behaviour> domeType("DomeTextureMovement", [](auto& t) {
    t.Field("speed", &DomeTextureMovement::speed);
    t.Field("offset", &DomeTextureMovement::offset);
    t.Field("rend", &DomeTextureMovement::rend);
});
}  // namespace

}  // namespace quill
