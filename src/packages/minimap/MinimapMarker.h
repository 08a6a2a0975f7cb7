#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Something the minimap shows: an icon in a colour at this object's position. Shown while the
// component is enabled and its object active; `clampToBorder` keeps it on the map's edge when
// it is out of range (objectives), otherwise it is left out.
class MinimapMarker : public Behaviour {
public:
    std::string icon;
    Color color = Color::white();
    bool clampToBorder = false;

    // The markers shown now, in the order they were enabled.
    static std::vector<MinimapMarker*> Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
