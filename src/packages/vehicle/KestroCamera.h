#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Event.h"

namespace quill {

class MeshFilter;
class Renderer;
class Transform;
class KestroWheelCamera;

// The vehicle-follow camera rig: moves its own object (the camera sits on it or below it) after
// everything else moved, in LateUpdate.
// Modes, cycled by ChangeCamera() in this order, skipping the ones not in use:
// - ThirdPerson: `currentDistance` behind the target's heading and `currentHeight` above it,
//   looking at the target `lookAtHeight` up; the heading is followed with `rotationDamping`
//   (per second; 0 = rigid). The framing starts at the inspector `distance` and `height`.
// - Wheel: fixed to the target's KestroWheelCamera (skipped when it has none). A move of this
//   object from outside is kept as an offset from the wheel camera.
// - Top: `topHeight` straight above, turned with the heading.
// - Orbit: `orbitDistance` from the target at the angles `orbitYaw` (from behind) and
//   `orbitPitch`, turned by Orbit() (a drag).
// Each time the cycle wraps back to ThirdPerson, the third-person trailer framing is applied
// (without its log line) and `onCycleToThirdPerson` runs.
// Trailer framing (ApplyTrailerFraming) follows `trailerCoupled`, which the game installs (none:
// never coupled): third person sits kTrailerDistance behind and kTrailerHeight up while coupled
// and back at the inspector framing when not (logging "Default  " and the distance); the wheel
// mode moves to the wheel camera's first child while coupled (logging "Wheel Cam") and to the
// wheel camera itself when not; the other modes keep their place.
// With `autoTarget`, a vehicle that becomes the player's vehicle (KestroPlayerVehicle) becomes
// the target; aiming the camera with SetTarget makes its target the player's vehicle.
class KestroCamera : public Behaviour {
public:
    enum class Mode { ThirdPerson, Wheel, Top, Orbit };

    Ref<GameObject> target;
    Mode cameraMode = Mode::ThirdPerson;
    bool autoTarget = true;
    bool useWheelCamera = true;
    bool useTopCamera = false;
    bool useOrbitCamera = false;

    // Third person measures `distance` from the back of everything the target draws (a
    // coupled trailer included) instead of from its origin, so a long rig stays in the frame.
    bool frameWholeRig = false;
    // Third person comes in front of anything solid between the target and its place (a
    // wall, the deck above a car on a carrier); the target's own parts, triggers and moving
    // bodies don't count.
    bool keepClear = false;
    float distance = 6;
    float height = 2;
    float lookAtHeight = 1;
    float rotationDamping = 3;
    float topHeight = 25;
    float orbitDistance = 8;
    float orbitYaw = 0;
    float orbitPitch = 15;

    Event onCycleToThirdPerson;

    static constexpr float kTrailerDistance = 13;
    static constexpr float kTrailerHeight = 5;
    // Is a trailer coupled to the player's truck? A plain pointer so the game may set it from a
    // static initialiser.
    static inline bool (*trailerCoupled)() = nullptr;

    // The first active follow camera, or null.
    static KestroCamera* Current();

    void SetTarget(GameObject* newTarget);
    GameObject* cameraTarget() const { return target.get(); }

    // Next mode in use; wrapping back to ThirdPerson runs onCycleToThirdPerson.
    void ChangeCamera();
    void SetMode(Mode mode);
    bool IsModeInUse(Mode mode) const;

    // The framing in use: the inspector values until SetThirdPersonFraming.
    float currentDistance() const { return framed_ ? distance_ : distance; }
    float currentHeight() const { return framed_ ? height_ : height; }
    float defaultDistance() const { return distance; }
    float defaultHeight() const { return height; }
    void SetThirdPersonFraming(float newDistance, float newHeight);
    void ResetToDefaultFraming();
    // The framing for the current mode from `trailerCoupled`.
    void ApplyTrailerFraming();

    // Snaps into place behind (or at) the target now, with no smoothing.
    void ResetCamera();
    // Turns the orbit mode by a drag, degrees.
    void Orbit(float yawDegrees, float pitchDegrees);

    // The target's wheel camera, or null.
    KestroWheelCamera* wheelCamera() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void FollowPlayerVehicle();
    void ApplyThirdPersonTrailerFraming(bool coupled, bool log);
    void Place(bool snap);
    void Put(const Vector3& position, const Quaternion& rotation);
    static float Heading(const Transform* t);
    // How far the target's drawn parts reach behind its origin along the heading yaw.
    float RigRear(const GameObject* go, float yaw);
    // `to`, or the first point short of it where something solid (not `go`'s) is in the way.
    static Vector3 Clear(const GameObject* go, const Vector3& from, const Vector3& to);

    bool framed_ = false;
    float distance_ = 0;
    float height_ = 0;
    float yaw_ = 0;
    bool placed_ = false;
    std::uint64_t seenSerial_ = 0;
    Vector3 wheelOffset_;
    Vector3 written_;
    bool hasWritten_ = false;
    // The target's active renderers, kept while nothing below it is added, removed or
    // switched on or off (World::activeTreeVersion).
    struct RigPart {
        const Renderer* renderer;
        const MeshFilter* filter;  // a mesh renderer's, for a quick bound of its box
    };
    std::vector<RigPart> rigRenderers_;
    std::uint64_t rigRenderersOf_ = 0;  // the target's instance id
    std::uint64_t rigRenderersVersion_ = 0;
    std::size_t rigRearmost_ = 0;  // the part that reached furthest last time
};

}  // namespace quill
