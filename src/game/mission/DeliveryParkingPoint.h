#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

class GameHandler;
class Image;

// The parking targets of the older trailer-delivery mode, which report to GameHandler's
// mission script instead of NGameController. With `acceptTag` "Car" it is the car parking
// point: each car that stays `parkingTime` inside counts, and the mission script is told to
// bring the next car (`ActivateNewParkingPoint(count)`), or, after the last parking place, to
// finish. With "Trailer" it is the end parking point: a trailer that stays finishes the
// mission. A finishing wait marks the mission done first, so the countdown can no longer fail
// it.
class DeliveryParkingPoint : public Behaviour {
public:
    std::string acceptTag = "Car";
    float parkingTime = 3;
    int32_t count = 0;
    Ref<GameHandler> gameHandler;
    Ref<Image> parkingProgress;
    bool isParking = false;
    Ref<GameObject> waiting;  // what the running wait is for

    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    Routine ParkingTime();

private:
    void ShowProgress(bool on);
};

}  // namespace quill
