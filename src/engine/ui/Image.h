#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace quill {

// A sprite (by name) or a plain colour block. `Filled` images show only `fillAmount` of
// themselves, cut horizontally, vertically or radially (health bars, timers, progress rings).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;  // resource name; empty draws a plain rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge or corner the fill starts from
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace quill
