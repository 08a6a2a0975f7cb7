#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;

// The "really quit?" dialog: grows its panel in when it opens (with a static interstitial when
// the gateway's `ShowAdOnExit` is set), and answers "No", "RateUs" and "Yes".
class ExitDialog : public Behaviour {
public:
    static constexpr float kScaleSeconds = 0.25f;

    Ref<RectTransform> backGroundRectTrans;

    void OnEnable() override;

    void Buttons(const std::string& name);
    void DisableDialog();
};

}  // namespace quill
