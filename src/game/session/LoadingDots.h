#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Bouncing dots of a loading screen: every `repeatTime` s while active, each dot rises by
// `bounceHeight` and falls back, half a bounce after its left neighbour.
class LoadingDots : public Behaviour {
public:
    float repeatTime = 1;
    float bounceTime = 0.25f;
    float bounceHeight = 10;
    std::vector<Ref<GameObject>> dots;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void Animate();
};

}  // namespace quill
