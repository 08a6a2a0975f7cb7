/*
 * Keeps a component's counterpart in the physics world in step with its settings, its layer, its
 * Rigidbody and the Transforms above it. Setters store a value and invalidate, and the work is
 * done later in Sync. Sync leaves an unchanged collider alone, moves one whose pose changed, and
 * destroys and recreates one whose shape, settings, scale, layer or body changed. RememberChain
 * records the Transforms that a result depended on, and ChainUnchanged compares against that
 * record to make the common case cheap. id_ is kNoId whenever nothing is built.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace quill {
namespace {

// Transform::UntouchedSince for a Transform found at a remembered address, which may be a new
// one made there since: a new one has never changed (version 0) or changed after the stamp.
bool SameAndUntouchedSince(const Transform* t, std::uint64_t stamp) {
    return t->version() != 0 && t->UntouchedSince(stamp);
}

void RequireNonNegative(float v, const char* field) {
    // Written as !(v >= 0) so that NaN is refused as well; the second test refuses infinity.
    if (!(v >= 0) || !std::isfinite(v))
        throw std::invalid_argument(std::string("Collider.") + field + " must be >= 0, got " +
                                    std::to_string(v));
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

// OnDisable clears registered_, so this has work to do only when the object goes away while still
// registered.
Collider::~Collider() {
    if (!registered_) return;
    Destroy();
    PhysicsSystem::Get().Remove(this);
}

void Collider::OnEnable() {
    if (registered_) return;
    registered_ = true;
    // Forces a build even if an earlier attempt failed, since Sync skips a failed collider only
    // while it is not dirty.
    dirty_ = true;
    // Made by the next Sync (before a step or query), once the whole object is awake and its
    // Rigidbody, if any, exists.
    PhysicsSystem::Get().Add(this);
}

void Collider::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    // Gone without exit calls: the world drops the pairs silently.
    Destroy();
    PhysicsSystem::Get().Remove(this);
}

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    Invalidate();
}

void Collider::SetCenter(const Vector3& center) {
    // Checked before storing, so a throw leaves the old centre in place. The other setters that
    // validate do the same.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        throw std::invalid_argument("Collider.center must be finite");
    center_ = center;
    Invalidate();
}

void Collider::SetFriction(float friction) {
    RequireNonNegative(friction, "friction");
    friction_ = friction;
    Invalidate();
}

void Collider::SetBounciness(float bounciness) {
    RequireNonNegative(bounciness, "bounciness");
    bounciness_ = bounciness;
    Invalidate();
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsSystem::BodyFor(gameObject());
}

// Worked out from the Transforms, not the physics world, so it is current even before the next
// Sync. An inactive collider gives an empty default Bounds.
Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return {};
    const Transform* t = transform();
    Vector3 center, half;
    // LocalBox has to return both values already scaled, as only rotation and position are applied
    // below. True means that the half size holds for any rotation.
    const bool round = LocalBox(t->lossyScale(), center, half);
    const Quaternion q = t->rotation();
    Bounds b;
    b.center = t->position() + q * center;
    // Each rotated axis adds its absolute components times its half size. Half size (2, 1, 1)
    // turned 90 degrees about y gives (0, 0, 2) + (0, 1, 0) + (1, 0, 0) = (1, 1, 2).
    b.extents = round ? half
                      : Abs(q * Vector3::right()) * half.x + Abs(q * Vector3::up()) * half.y +
                            Abs(q * Vector3::forward()) * half.z;
    return b;
}

Collider* Collider::FromColliderId(ColliderId collider) {
    PhysicsWorld* w = PhysicsSystem::Get().worldIfAny();
    if (!w || collider == kNoId || !w->IsCollider(collider)) return nullptr;
    auto* c = dynamic_cast<Collider*>(Object::FindById(w->GetColliderOwner(collider)));
    // The owner must still hold this very id; a component that has since been rebuilt has another
    // one and is not returned.
    return c && c->id_ == collider ? c : nullptr;
}

// May be called repeatedly: the second call finds kNoId and does nothing. The world is asked about
// the id first, as it may no longer know it.
void Collider::Destroy() {
    if (id_ == kNoId) return;
    const ColliderId id = id_;
    id_ = kNoId;
    if (PhysicsWorld* w = PhysicsSystem::Get().worldIfAny(); w && w->IsCollider(id))
        w->DestroyCollider(id);
}

// On a body the pose is relative to the body's Transform, otherwise it is the world pose.
void Collider::PoseIn(const Rigidbody* body, Vector3& position, Quaternion& rotation) const {
    if (body) {
        PhysicsSystem::RelativePose(body->transform(), transform(), position, rotation);
    } else {
        position = transform()->position();
        rotation = transform()->rotation();
    }
}

// Brings the world up to date with this component. The first test is the cheap way out; past it,
// the collider is rebuilt, or only its pose and enabled state are sent.
void Collider::Sync(std::uint64_t bodiesEpoch) {
    if (!alive()) {
        // Destroyed this frame: out of the world at once, not at the end of the frame.
        Destroy();
        return;
    }
    const int layer = gameObject()->layer;
    if ((id_ != kNoId || failed_) && !dirty_ && layer == builtLayer_ &&
        ChainUnchanged(bodiesEpoch)) {
        // The body's collision switch is not part of the remembered chain, so it is compared even
        // when nothing else changed.
        const bool detect = !syncedBody_ || syncedBody_->detectCollisions();
        if (id_ != kNoId && detect != detectCollisions_) {
            PhysicsSystem::Get().world().SetColliderEnabled(id_, detect);
            detectCollisions_ = detect;
        }
        return;
    }
    Rigidbody* body = PhysicsSystem::BodyFor(gameObject());
    const BodyId want = body ? body->bodyId() : kNoId;
    const Vector3 scale = transform()->lossyScale();
    // These values were fixed when the collider was created, so a difference means a rebuild. A
    // pose can be changed in place.
    const bool same =
        want == body_ && PhysicsSystem::Same(scale, builtScale_) && layer == builtLayer_ && !dirty_;
    if (id_ != kNoId && !same) Destroy();
    // Done before Create so that a failed build has a chain too, and the next Sync can leave by
    // the cheap way.
    RememberChain(body, bodiesEpoch);
    if (id_ == kNoId) {
        if (failed_ && same) return;  // said so already; wait for a change
        Create(body, scale, layer);
        return;
    }
    PhysicsWorld& w = PhysicsSystem::Get().world();
    Vector3 p;
    Quaternion q;
    PoseIn(body, p, q);
    // For a collider on a body this is the relative pose, so a moving body alone sends nothing.
    if (!PhysicsSystem::Same(p, syncedPosition_) || !PhysicsSystem::Same(q, syncedRotation_)) {
        w.SetColliderPose(id_, p, q);
        syncedPosition_ = p;
        syncedRotation_ = q;
    }
    const bool detect = !body || body->detectCollisions();
    if (detect != detectCollisions_) {
        w.SetColliderEnabled(id_, detect);
        detectCollisions_ = detect;
    }
}

// Records the links from this Transform up to the root. The first placing_ of them, those below
// the body, decide the pose; the rest matter for scale only. For a collider on a hand under an arm
// under the body, placing_ is 2; on the body's own object it is 0; without a body it is the whole
// chain.
void Collider::RememberChain(const Rigidbody* body, std::uint64_t bodiesEpoch) {
    chain_.clear();
    placing_ = 0;
    const Transform* bodyTransform = body ? body->transform() : nullptr;
    bool placing = true;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (t == bodyTransform) placing = false;
        chain_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
        if (placing) placing_ = chain_.size();
    }
    chainEpoch_ = bodiesEpoch;
    chainStamp_ = Transform::changeCount();
    syncedBody_ = body;
}

// True when neither the scale nor the pose relative to the body can have changed since
// RememberChain. Links untouched since the stamp are skipped, and touched ones are compared by
// value, so a Transform set back to its old numbers still counts as unchanged.
bool Collider::ChainUnchanged(std::uint64_t bodiesEpoch) {
    if (bodiesEpoch != chainEpoch_ || chain_.empty()) return false;
    const Transform* t = transform();
    // Up to the first touched link the Transforms are the ones remembered (an untouched one
    // keeps its parent); above it one may be new at a remembered address.
    bool same = true;
    for (std::size_t i = 0; i < chain_.size(); ++i, t = t->parent()) {
        const Link& link = chain_[i];
        // Catches a new parent, and also a chain that has become shorter, where t is null.
        if (t != link.transform) return false;
        if (same ? t->UntouchedSince(chainStamp_) : SameAndUntouchedSince(t, chainStamp_)) continue;
        same = false;
        // Mostly the body's own Transform, moved by the last step: only its scale matters.
        if (!PhysicsSystem::Same(t->localScale(), link.scale)) return false;
        if (i < placing_ && (!PhysicsSystem::Same(t->localPosition(), link.position) ||
                             !PhysicsSystem::Same(t->localRotation(), link.rotation)))
            return false;
    }
    // An ancestor is left over, so the old root has been given a parent.
    if (t) return false;
    chainStamp_ = Transform::changeCount();  // every link compared holds what chain_ says
    return true;
}

void Collider::Create(Rigidbody* body, const Vector3& scale, int layer) {
    // Stored before anything can throw, so that after a failure Sync finds the same values and
    // does not try again and log on every call.
    body_ = body ? body->bodyId() : kNoId;
    builtScale_ = scale;
    builtLayer_ = layer;
    dirty_ = false;
    failed_ = false;
    ColliderDesc d;
    try {
        FillShape(d, scale, body != nullptr);
        // The centre is in object space and scales per axis: (1, 0, 0) under scale (2, 1, 1)
        // becomes (2, 0, 0).
        d.center = Vector3::Scale(center_, scale);
        d.isTrigger = isTrigger_;
        d.friction = friction_;
        d.bounciness = bounciness_;
        d.layer = layer;
        // FromColliderId uses this to get from a collider id back to the component.
        d.owner = GetInstanceID();
        d.enabled = !body || body->detectCollisions();
        PoseIn(body, d.position, d.rotation);
        id_ = PhysicsSystem::Get().world().CreateCollider(d, body_);
    } catch (const std::exception& e) {
        // id_ is still kNoId here, so the component simply has no collider until something it
        // depends on changes.
        failed_ = true;
        Debug::LogError(PhysicsSystem::Describe(this) + ": " + e.what());
        return;
    }
    syncedPosition_ = d.position;
    syncedRotation_ = d.rotation;
    detectCollisions_ = d.enabled;
}

namespace {
// Writes go through the setters, so values set by property name get the same checks and trigger
// the same rebuild as calls from code.
Registration<Collider, Component> colliderType("Collider", [](auto& t) {
    using C = Collider;
    t.template Property<bool>(
        "isTrigger", [](const C& c) { return c.isTrigger(); },
        [](C& c, bool v) { c.SetIsTrigger(v); });
    t.template Property<Vector3>(
        "center", [](const C& c) { return c.center(); },
        [](C& c, const Vector3& v) { c.SetCenter(v); });
    t.template Property<float>(
        "friction", [](const C& c) { return c.friction(); },
        [](C& c, float v) { c.SetFriction(v); });
    t.template Property<float>(
        "bounciness", [](const C& c) { return c.bounciness(); },
        [](C& c, float v) { c.SetBounciness(v); });
    t.template ReadOnly<Ref<Rigidbody>>(
        "attachedRigidbody", [](const C& c) { return Ref<Rigidbody>(c.attachedRigidbody()); });
});
}  // namespace

}  // namespace quill
