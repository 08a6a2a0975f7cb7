#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class GameHandler;

// One mission of the older trailer-delivery mode, on its mission holder. `ActivateMission`
// spawns the mission's trailer (mission 11 a second, iron one): on a car-transport mission the
// carrier stands frozen and its cars are driven off one by one to the car parking points
// (`ActivateNewParkingPoint`); on a delivery mission the trailer is free, loaded with its cars,
// and goes to the end parking point. Deactivating the holder removes its trailers.
class MissionHandler : public Behaviour {
public:
    int32_t minutes = 0;
    int32_t seconds = 0;
    std::vector<Ref<Transform>> startingTrailerPositions;
    std::vector<int32_t> trailerRewards;
    Ref<Transform> endingPosition;
    std::vector<Ref<GameObject>> trailers;
    std::vector<Ref<Transform>> carSpawnPositions;
    std::vector<Ref<GameObject>> cars;
    std::vector<Ref<Transform>> carParkingPoints;
    Ref<GameObject> carParkingPrefab;
    Ref<GameHandler> gameHandler;
    std::vector<Ref<GameObject>> parkedCars;

    void OnDisable() override;

    void ActivateMission();
    void SpwanTrailer(const std::string& path, int index);
    void ActivateNewParkingPoint(int index);

private:
    void AimAt(GameObject* car) const;
};

}  // namespace quill
