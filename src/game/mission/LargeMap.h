#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// The full-screen map, opened and closed by its buttons. While it is open the vehicle camera
// rig and the on-screen controls are off; closing brings back the helicopter rig in a
// "HeliFlying" mission, otherwise the vehicle rig. An unset object is a content fault: the
// button throws naming the field (the engine's guard logs it).
class LargeMap : public Behaviour {
public:
    Ref<GameObject> map;
    Ref<GameObject> mainCamera;
    Ref<GameObject> heliCam;
    Ref<GameObject> mapParts;
    Ref<GameObject> closeMapButton;

    void ShowMapButton();
    void CloseMapButton();

private:
    GameObject& Need(const Ref<GameObject>& field, const char* fieldName) const;
};

}  // namespace quill
