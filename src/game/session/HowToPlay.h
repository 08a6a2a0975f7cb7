#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;
class Text;
class Transform;

// The how-to-play panel: a little truck drives to the red point, picks up the trailer and pulls
// it to the green point, while the pedals, the info sign and the steering wheel pulse. "Reset"
// replays it from the start, "GotIt" closes it.
class HowToPlay : public Behaviour {
public:
    static constexpr float kToPickSeconds = 4;
    static constexpr float kSecondPartAfter = 4.1f;
    static constexpr float kToDropSeconds = 6;
    static constexpr float kWheelDegreesPerSecond = 90;

    Ref<RectTransform> trailer;
    Ref<RectTransform> truck;
    Ref<RectTransform> pickPoint;
    Ref<RectTransform> dropPoint;
    Ref<RectTransform> info;
    Ref<RectTransform> race;
    Ref<RectTransform> brake;
    Ref<RectTransform> steering;
    Ref<RectTransform> howToPlay;
    Ref<RectTransform> cameraObj;
    Ref<RectTransform> detachObj;
    Vector3 trailerPickPoint;
    Vector3 trailerDropPoint;
    // The truck's two wheels, then the trailer's two.
    std::vector<Ref<Transform>> tyres;
    Ref<Text> infoText;
    bool isFirstPart = true;
    bool isSecondPart = false;
    Vector3 defaultTruckPosition;
    Vector3 defaultTrailerPosition;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayTutorial();
    void RunSecondPart();
    void SetScale();
    void Reset();
    void GotIt();

private:
    void TurnWheels(size_t count, float degrees);

    // Where the trailer hangs before the truck takes it along.
    Ref<Transform> trailerParent_;
};

}  // namespace quill
