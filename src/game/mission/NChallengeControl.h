#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Animator;

// One challenge level, on its challenge holder. Activating the holder starts the intro: the
// camera director and intro animator run while the follow camera and the driving controls are
// off; the car, the parking point and the props are put in place, the props and (later) the
// parked look-alike under a fresh "DataHolder" that the mission-complete dialog destroys.
// `ActivateControls` (the end of the intro) hands over to the player a second later.
class NChallengeControl : public Behaviour {
public:
    static constexpr float kControlsDelay = 1;

    static inline Ref<NChallengeControl> Instance;

    Ref<GameObject> car;
    Ref<GameObject> parkedCar;
    Ref<Transform> spawnPoints;
    Ref<GameObject> parakingPoint;
    int32_t totalCarToPark = 1;
    std::vector<Ref<GameObject>> probs;
    std::vector<Ref<Transform>> probsSpawnPoints;
    Ref<GameObject> carParkingObj;
    Ref<Transform> carParkingSpawnPoint;
    Ref<GameObject> kestroCamera;
    Ref<GameObject> playControls;
    Ref<GameObject> missionCam;
    Ref<GameObject> camBrain;
    float cinimaticDelay = 5;
    Ref<Animator> anim;
    float animatorSpeed = 10;
    Ref<GameObject> dataHolder;
    Ref<GameObject> tempCar;

    void Awake() override;
    void OnEnable() override;

    void ActivateControls();
    // The delayed call `ActivateControls` makes; public only so it can be called by name.
    void Activating();
    void SpawnFakeCar(Ref<Transform> parkingPos);
    void ResetCar();

private:
    void SetUp();
};

}  // namespace quill
