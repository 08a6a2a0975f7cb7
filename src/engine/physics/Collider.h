#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"

namespace quill {

class Rigidbody;
class Transform;

// A shape in the physics world. It belongs to the nearest enabled Rigidbody on its object or a
// parent (placed relative to it), or is static (placed in the world) when there is none. A
// static collider follows its Transform when code moves it. Shapes scale with the Transform's
// lossy scale. Trigger colliders report OnTriggerEnter/Exit instead of blocking.
//
// Changing a setting rebuilds the shape before the next step or query; a rebuilt trigger
// reports its overlaps as new.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Offset of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Surface: friction 0 (ice) .. 1 and beyond; bounciness 0 .. 1. A body's solid colliders
    // share the first one's surface.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The Rigidbody this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty while the collider is disabled or inactive.
    Bounds bounds() const;

    // The physics world's id while the shape exists, else kNoId.
    ColliderId colliderId() const { return id_; }
    // The Collider behind a world collider id (ray hits, wheel hits), or nullptr.
    static Collider* FromColliderId(ColliderId collider);

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Marks the shape for a rebuild before the next step or query.
    void Invalidate() { dirty_ = true; }

    // The shape in the object's frame, sizes already multiplied by `scale` (the lossy scale).
    // `onBody` tells whether it will be part of a Rigidbody. Throws std::invalid_argument.
    virtual void FillShape(ColliderDesc& desc, const Vector3& scale, bool onBody) const = 0;
    // Centre and half-size of the shape in the object's frame, scale applied, for bounds.
    // True when the half-size holds in any orientation (balls).
    virtual bool LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const = 0;

private:
    friend class PhysicsSystem;
    // Makes, moves or rebuilds the world shape to match the object (before a step or query).
    void Sync(std::uint64_t bodiesEpoch);
    void Destroy();
    void Create(Rigidbody* body, const Vector3& scale, int layer);
    void PoseIn(const Rigidbody* body, Vector3& position, Quaternion& rotation) const;
    // The local values of the Transforms from this one up to the root, as last synced: while
    // they hold (and no body came or went), the shape needs nothing, which keeps the per-step
    // cost of a level full of static colliders to a walk of comparisons.
    // Links whose Transform has not changed since chainStamp_ are not compared at all.
    void RememberChain(const Rigidbody* body, std::uint64_t bodiesEpoch);
    bool ChainUnchanged(std::uint64_t bodiesEpoch);

    bool isTrigger_ = false;
    Vector3 center_{0.0f, 0.0f, 0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    ColliderId id_ = kNoId;
    BodyId body_ = kNoId;  // the body it was made on, kNoId when static
    bool registered_ = false;
    bool dirty_ = true;
    bool failed_ = false;  // the last build threw; retried once a setting changes
    Vector3 builtScale_{1.0f, 1.0f, 1.0f};
    int builtLayer_ = 0;
    Vector3 syncedPosition_{0.0f, 0.0f, 0.0f};
    Quaternion syncedRotation_ = Quaternion::identity();
    bool detectCollisions_ = true;
    struct Link {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> chain_;
    // Links below this index place the shape; above it (the body and its parents) only their
    // scale matters. The whole chain when static.
    std::size_t placing_ = 0;
    std::uint64_t chainEpoch_ = 0;
    std::uint64_t chainStamp_ = 0;           // Transform::changeCount() when chain_ last held
    const Rigidbody* syncedBody_ = nullptr;  // valid while chainEpoch_ is current
};

}  // namespace quill
