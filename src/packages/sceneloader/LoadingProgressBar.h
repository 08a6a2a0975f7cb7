#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Image;

// The loading screen's bar: `fill` (a horizontally filled image) follows the progress of the
// scene loader above it, rising at most `fillSpeed` per real second so a fast load is still
// seen to fill. Starts empty each time the screen shows.
class LoadingProgressBar : public Behaviour {
public:
    Ref<Image> fill;
    float fillSpeed = 2.5f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace quill
