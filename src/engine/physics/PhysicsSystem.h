#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld.h"

namespace quill {

class Collider;
class ConfigurableJoint;
class GameObject;
class Component;
class Rigidbody;
class Transform;
class WheelCollider;

// Owns the one PhysicsWorld of the scene and runs it from the World's PhysicsStep hook (one
// Step(Time::fixedDeltaTime) per fixed step, on scaled time). Each step: gravity and Transforms
// moved by code go in (teleports; kinematic bodies travel and push), colliders whose settings,
// scale, layer or Rigidbody changed are rebuilt, the world steps, dynamic poses come out onto
// the Transforms, then trigger and collision calls go to the objects.
//
// Components register while enabled and active. The world is made with the first of them and
// dropped with the last, so World::Reset and scene loads leave nothing behind. The hook is
// installed once and survives resets.
class PhysicsSystem {
public:
    static PhysicsSystem& Get();

    // Made on demand (with the current settings).
    PhysicsWorld& world();
    PhysicsWorld* worldIfAny() { return world_.get(); }

    // Brings the world up to date with the scene (done before every step and query).
    void Sync();
    // One physics step with its calls (the hook).
    void FixedStep();

    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    void ResetLayerCollisions();

    // The enabled Rigidbody a collider or wheel on `go` belongs to: on it or the nearest parent.
    static Rigidbody* BodyFor(const GameObject* go);
    // Pose of `t` in the frame of `body` (an ancestor or itself): offsets scaled by the
    // Transforms in between, no scale left in the result. Composed from local values only, so
    // it does not change while they do not, wherever the body is.
    static void RelativePose(const Transform* body, const Transform* t, Vector3& position,
                             Quaternion& rotation);
    // Bit-for-bit equality (the maths types compare approximately).
    static bool Same(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    static bool Same(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    // "BoxCollider on 'Truck/Body'", for messages.
    static std::string Describe(const Component* c);

    // Registration by the components.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(WheelCollider* wheel);
    void Remove(WheelCollider* wheel);
    void Add(ConfigurableJoint* joint);
    void Remove(ConfigurableJoint* joint);
    // A body went away (or is about to): its colliders, wheels and joints go with it and are
    // rebuilt, on another body or static, by the next Sync.
    void Detach(BodyId body);
    // A body appeared or went away: every collider looks for its Rigidbody again.
    void BodiesChanged() { ++bodiesEpoch_; }

private:
    PhysicsSystem() = default;
    void DropWorldIfUnused();
    void WriteBack();

    std::unique_ptr<PhysicsWorld> world_;
    Vector3 appliedGravity_{0.0f, 0.0f, 0.0f};
    // Bit b of row a: layers a and b collide.
    std::array<std::uint32_t, kLayerCount> collides_ = DefaultCollisions();
    // Raw pointers on purpose: each component removes itself on disable and destruction,
    // and the per-step loops must not resolve handles.
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::vector<ConfigurableJoint*> joints_;
    // WriteBack's bodies with their depths in list order, and the same sorted by depth: kept
    // while the list comes out the same.
    std::vector<std::pair<int, Rigidbody*>> listed_, byDepth_, scratch_;
    PhysicsEvents events_;
    std::uint64_t bodiesEpoch_ = 1;
    bool hookInstalled_ = false;

    static std::array<std::uint32_t, kLayerCount> DefaultCollisions();
};

}  // namespace quill
