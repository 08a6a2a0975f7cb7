#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

class Image;
class NMissionController;

// The parking target of a drivable car (a collider tagged "Car"). While the car stays inside,
// the radial progress fills over 3 s; when the wait "ParkingTime" completes the car is replaced
// by its static look-alike and the mission script moves the target on (story) or the mission
// ends (challenge). Leaving the trigger loses the progress. Neither speed nor heading counts.
class CarParkingPoint : public Behaviour {
public:
    static constexpr float kParkingSeconds = 3;

    Ref<GameObject> tempCar;
    Ref<NMissionController> nMissionController;
    // The running challenge's `NChallengeControl`, reached by its registered name.
    Ref<Component> nChallengeControl;
    int32_t count = 0;
    Ref<Image> parkingProgress;
    bool isParking = false;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    Routine ParkingTime();

private:
    void FindMissionScript();
    void ShowProgress(bool on);
    void AimEndCinematic();
};

}  // namespace quill
