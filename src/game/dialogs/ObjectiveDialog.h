#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;

// The older trailer missions' objective banner: the truck-delivery objective for an odd
// `GameManager.mission_no`, the car-transporter one for an even one. It fades in over 1 s,
// stays, fades out from 5 s and closes itself at 6 s of game time, the first time it runs only.
class ObjectiveDialog : public Behaviour {
public:
    Ref<RectTransform> rectTrans;
    Ref<GameObject> truckObjectDialog;
    Ref<GameObject> carTransporterObjectiveDialog;

    void Start() override;
    void DeActivate();
};

}  // namespace quill
