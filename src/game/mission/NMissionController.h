#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class NGameController;

// One story mission, on its mission holder. Activating the holder builds the mission: the
// first car, the trailer or helicopter (new, or the one an earlier mission left in the scene),
// the cars shown parked from the start, the parking target, and 3 s later the objective panel
// and the countdown. Each parked car moves the target on to the next car, taken from the
// waiting cars at the end of the lists; the last one ends the mission with the end cinematic.
// Deactivating the holder stops the countdown.
//
// Mission types: "TruckTransport", "CarLoading", "HeliFlying", "HeliUnloading",
// "HeliShifting"; any other text is set up like "CarLoading" without parenting the
// look-alikes.
class NMissionController : public Behaviour {
public:
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t reward = 1000;
    float cinimaticDelay = 5;
    Ref<Transform> startingTrailerPosition;
    Ref<Transform> endingTrailerPosition;
    std::vector<Ref<Transform>> carSpawnPositions;
    std::vector<Ref<Transform>> carParkingPoints;
    std::vector<Ref<Transform>> alreadyParkedCarsPositions;
    std::vector<Ref<GameObject>> cars;
    std::vector<Ref<GameObject>> parkedCars;
    std::vector<Ref<GameObject>> alreadyParkedCars;
    Ref<GameObject> trailer;
    Ref<GameObject> carParkingPrefab;
    Ref<GameObject> tempTrailer;
    Ref<GameObject> tempHeli;
    std::string objective;
    int32_t parkedCarsCount = 0;
    std::string currentMissionType;
    Ref<GameObject> heli;
    Ref<Transform> heliPosition;
    bool isNewEverything = false;
    Ref<NGameController> gameController;

    void OnEnable() override;
    void OnDisable() override;

    void ShowPanel();
    void SpawnTrailer();
    void SpawnDummyHeli();
    void SpawnFakeCar(Ref<Transform> parkingPos);
    void ActivateNewParkingPoint();

private:
    void SetUp();
    void UseHelicopter();
    void SpawnAlreadyParkedCars();
    void SpawnInertHeli();
};

}  // namespace quill
