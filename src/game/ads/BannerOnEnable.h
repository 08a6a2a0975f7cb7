#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Asks for the bottom banner whenever its object becomes active. Going inactive leaves the
// banner up: another screen hides it.
class BannerOnEnable : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace quill
