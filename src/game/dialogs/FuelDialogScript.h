#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class AudioSource;
class Text;

// The fuel purchase panel, opened by a scene button ("Open"). While it is up play runs at a
// hundredth of its speed. "Plus" and "Minus" move 100 coins at a time between a working copy of
// the balance and the amount bought (each 100 coins is 5 on the gauge `tempFuel`, at most 100);
// "Fill" charges the stored balance with the amount and plays the refill sound; "Cancel" closes
// without charging; "FreeCash" opens the rewarded coin panel on top.
//
// No vehicle of the game burns fuel, so a purchase fills this gauge and nothing else.
class FuelDialogScript : public Behaviour {
public:
    static constexpr int kStep = 100;
    static constexpr float kGaugeStep = 5;
    static constexpr float kGaugeFull = 100;
    static constexpr float kSlowScale = 0.01f;

    Ref<Text> userEarningText;
    Ref<Text> fuelFillingText;
    int32_t earning = 0;
    int32_t fuelAmount = 0;
    Ref<AudioSource> audioSource;
    AudioClipPtr fuelRefill;
    AudioClipPtr warningClip;
    float tempFuel = 0;
    Ref<GameObject> quillRewardedAdDialog;

    void OnEnable() override;
    void OnDisable() override;

    void Buttons(const std::string& name);

private:
    void Plus();
    void Minus();
    void Fill();
};

}  // namespace quill
