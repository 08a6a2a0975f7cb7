#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "game/autopilot/ChallengeAutopilot.h"
#include "game/autopilot/DrivePilot.h"
#include "game/autopilot/FlyPilot.h"

namespace quill {

class GameHandler;
class GameObject;
class KestroCarController;
class DroneController;
class NGameController;
class NMissionController;

// Plays the running story mission as a player would, through the vehicle kit's and the
// drone's inputs only: backs the truck onto its trailer and delivers it, drives every car to
// its parking spot (up ramps onto trailers and helicopters, down off them), flies the
// helicopter to its pad. It reads the scene the way a player reads the screen - the parking
// target, the trailer, the vehicle it has the controls of - and never moves anything itself.
// In the older trailer-delivery scene (run by GameHandler) it plays those missions the same
// way: cars driven off the frozen carrier to the lot, the trailer coupled and towed to the bay.
class MissionAutopilot {
public:
    static MissionAutopilot& Get();

    // One frame's driving. True once the mission-complete dialog is open.
    bool Tick();
    void Reset();

    // What it is doing now, for progress lines and failure messages.
    const std::string& phase() const { return phase_; }
    // The phase with where the vehicle is and where it is heading.
    std::string status() const;

private:
    void Release();
    bool TickOlder(GameHandler& handler);
    void DriveTruck(NGameController& ctrl, NMissionController& mission);
    void DriveCar(NMissionController& mission);
    void FlyHeli(NMissionController& mission);
    void PlayOlder(GameHandler& handler);
    // The legs both controllers' missions are made of.
    void Couple(GameObject& truck, KestroCarController& car, const GameObject& trailer);
    // Tows the coupled trailer to stop with its kingpin at `kingpin`, heading along `heading`.
    void Tow(GameObject& truck, KestroCarController& car, const Vector3& kingpin,
             const Vector3& heading);
    void Park(GameObject& player, KestroCarController& car, const GameObject& target);
    // Pedals for this frame with a brake for whatever stands close ahead.
    KestroInputs Guarded(KestroCarController& car, KestroInputs in) const;
    // How far the truck's origin sits ahead of its coupling point (looked up once per truck).
    float HitchOffset(const GameObject& truck);
    void Leg(const std::string& phase, std::vector<Vector3> route, DrivePilot::Options options,
             GameObject* vehicle, const Vector3& goal);

    std::string phase_;
    DrivePilot drive_;
    FlyPilot fly_;
    Ref<GameObject> vehicle_;  // what the current leg drives
    Vector3 goal_;             // where the current leg ends
    bool hasLeg_ = false;
    int couplingTries_ = 0;
    uint64_t hitchTruck_ = 0;  // the truck `hitch_` was measured on
    float hitch_ = 0;
    int olderMission_ = -1;          // the older mission the legs were planned for
    mutable std::string blockedBy_;  // what the last frame braked for
    ChallengeAutopilot challenge_;   // plays the challenge levels
};

}  // namespace quill
