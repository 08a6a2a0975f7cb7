/*
 * Stages a challenge and later hands it to the player. Enabling the component runs SetUp, which
 * places the car, the parking object and the props while the driving camera and controls are off.
 * ActivateControls then queues Activating, which switches from the intro cameras to the driving
 * rig and points it at the spawned car. SetUp fills tempCar and dataHolder, and Activating,
 * ResetCar and SpawnFakeCar read them, so SetUp has to come first.
 */
#include "game/mission/NChallengeControl.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/ListEntry.h"
#include "game/mission/RequiredRef.h"
#include "packages/vehicle/KestroCamera.h"

namespace quill {

void NChallengeControl::Awake() {
    Instance = this;
}

void NChallengeControl::OnEnable() {
    SetUp();
}

// Runs on each enable, so each activation of the holder gets its own car, props and holder object.
void NChallengeControl::SetUp() {
    Required(*this, camBrain, "camBrain")->SetActive(true);
    Required(*this, anim, "anim")->speed = animatorSpeed;
    Required(*this, kestroCamera, "kestroCamera")->SetActive(false);
    Required(*this, playControls, "playControls")->SetActive(false);

    const Transform* parkingAt = Required(*this, carParkingSpawnPoint, "carParkingSpawnPoint");
    GameObject* parking = Required(*this, carParkingObj, "carParkingObj");
    parking->transform()->SetPositionAndRotation(parkingAt->position(), parkingAt->rotation());
    parking->SetActive(true);

    const Transform* spawn = Required(*this, spawnPoints, "spawnPoints");
    tempCar = Instantiate(Required(*this, car, "car"), spawn->position(), spawn->rotation());

    // The holder has to exist before the loop, which parents each prop to it.
    dataHolder = GameObject::Create("DataHolder");
    // Prop i goes to spawn point i, and probs sets the count: three props need points 0 to 2, and
    // further points are ignored.
    for (size_t i = 0; i < probs.size(); ++i) {
        GameObject* prop = SetEntry(*this, probs, long(i), "probs");
        const Transform* at = SetEntry(*this, probsSpawnPoints, long(i), "probsSpawnPoints");
        GameObject* placed = Instantiate(prop, at->position(), at->rotation());
        Debug::Log("TTT  " + name());
        placed->transform()->SetParent(dataHolder->transform());
    }
}

// Invoke finds Activating by its registered name, so the string here and the one in the
// registration below must change together.
void NChallengeControl::ActivateControls() {
    Invoke("Activating", kControlsDelay);
}

void NChallengeControl::Activating() {
    Debug::LogError("Activiting");
    GameObject* rig = Required(*this, kestroCamera, "kestroCamera");
    rig->SetActive(true);
    Required(*this, playControls, "playControls")->SetActive(true);
    Required(*this, missionCam, "missionCam")->SetActive(false);
    Required(*this, camBrain, "camBrain")->SetActive(false);
    // The search starts at the rig and goes down, so the KestroCamera may sit on a child of
    // kestroCamera.
    KestroCamera* follow = rig->GetComponentInChildren<KestroCamera>(true);
    if (!follow)
        throw NullReferenceException("NChallengeControl on '" + name() + "': kestroCamera '" +
                                     rig->name + "' has no KestroCamera");
    // The target is the spawned copy, not the car template.
    follow->SetTarget(tempCar.get());
}

void NChallengeControl::SpawnFakeCar(Ref<Transform> parkingPos) {
    const Transform* at = Required(*this, parkingPos, "SpawnFakeCar's parking place");
    // The look-alike goes with the props when the mission-complete dialog clears the holder.
    Instantiate(Required(*this, parkedCar, "parkedCar"), at->position(), at->rotation(),
                Required(*this, dataHolder, "dataHolder")->transform());
}

// Moves the existing car instead of spawning another, so tempCar and the follow camera's target
// stay the same object.
void NChallengeControl::ResetCar() {
    const Transform* spawn = Required(*this, spawnPoints, "spawnPoints");
    Required(*this, tempCar, "tempCar")
        ->transform()
        ->SetPositionAndRotation(spawn->position(), spawn->rotation());
}

namespace {
// These strings are what other code looks up. NGameController finds the type as
// "NChallengeControl" and reads "cinimaticDelay" as a float, so the spellings must stay as they
// are, odd ones included.
Registration<NChallengeControl, Behaviour> nChallengeControlType("NChallengeControl", [](auto& t) {
    t.StaticField("Instance", &NChallengeControl::Instance);
    t.Field("car", &NChallengeControl::car);
    t.Field("parkedCar", &NChallengeControl::parkedCar);
    t.Field("spawnPoints", &NChallengeControl::spawnPoints);
    t.Field("parakingPoint", &NChallengeControl::parakingPoint);
    t.Field("totalCarToPark", &NChallengeControl::totalCarToPark);
    t.Field("probs", &NChallengeControl::probs);
    t.Field("probsSpawnPoints", &NChallengeControl::probsSpawnPoints);
    t.Field("carParkingObj", &NChallengeControl::carParkingObj);
    t.Field("carParkingSpawnPoint", &NChallengeControl::carParkingSpawnPoint);
    t.Field("kestroCamera", &NChallengeControl::kestroCamera);
    t.Field("playControls", &NChallengeControl::playControls);
    t.Field("missionCam", &NChallengeControl::missionCam);
    t.Field("camBrain", &NChallengeControl::camBrain);
    t.Field("cinimaticDelay", &NChallengeControl::cinimaticDelay);
    t.Field("anim", &NChallengeControl::anim);
    t.Field("animatorSpeed", &NChallengeControl::animatorSpeed);
    t.Field("dataHolder", &NChallengeControl::dataHolder);
    t.Field("tempCar", &NChallengeControl::tempCar);
    t.Method("ActivateControls", &NChallengeControl::ActivateControls);
    t.Method("Activating", &NChallengeControl::Activating);
    t.Method("SpawnFakeCar", &NChallengeControl::SpawnFakeCar);
    t.Method("ResetCar", &NChallengeControl::ResetCar);
});
}  // namespace

}  // namespace quill
