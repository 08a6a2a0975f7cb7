#pragma once
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Scrolls a sky dome's texture sideways at `speed` texture widths per second.
class DomeTextureMovement : public Behaviour {
public:
    float speed = 0.1f;
    Vector2 offset{0, 0};
    Ref<Renderer> rend;

    void Update() override;
};

}  // namespace quill
