#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class LineRenderer;

// The line from the helicopter (tagged "Heli") to its target. Once the helicopter comes within
// `kHideDistance` its object is deactivated: the line stays gone until it is activated again.
class HeliLineRenderer : public Behaviour {
public:
    static constexpr float kHideDistance = 50;

    Ref<LineRenderer> lr;
    Ref<Transform> heli;
    Ref<Transform> target;

    void OnEnable() override;
    void Update() override;
};

}  // namespace quill
