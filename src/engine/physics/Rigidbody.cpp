/*
 * Ties a scene component to a body in the physics world. Settings live in the component's own
 * fields and are forwarded whenever a body exists; CreateBody hands them all over when the
 * component is enabled, and DestroyBody drops the body on disable or destruction. Around a step,
 * PushPose carries moves and layer changes from the object to the body, and PullPose writes the
 * simulated pose back to the Transform. The synced pose and the change stamps, shared by those
 * two, tell a move made by code from one the simulation made.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Transform.h"

namespace quill {
namespace {

// For paths where a body exists or is about to. DestroyBody and FromBodyId go through worldIfAny()
// instead, since they must cope with there being no world.
PhysicsWorld& W() {
    return PhysicsSystem::Get().world();
}

// NaN fails v > 0 and infinity fails isfinite, so both throw along with zero and negatives.
void RequirePositive(float v, const char* field) {
    if (!(v > 0) || !std::isfinite(v))
        throw std::invalid_argument(std::string("Rigidbody.") + field + " must be > 0, got " +
                                    std::to_string(v));
}

void RequireBodyNonNegative(float v, const char* field) {
    if (!(v >= 0) || !std::isfinite(v))
        throw std::invalid_argument(std::string("Rigidbody.") + field + " must be >= 0, got " +
                                    std::to_string(v));
}

void RequireBodyFinite(const Vector3& v, const char* field) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string("Rigidbody.") + field + " must be finite");
}

// Frozen axes keep no velocity, however it is given (the world only clears it when freezing).
Vector3 Unfrozen(const Vector3& v, int constraints, int xBit) {
    // Relies on the Y and Z bits sitting directly above the X bit, for positions and rotations
    // alike. With only xBit << 1 set, (1, 2, 3) becomes (1, 0, 3).
    return {constraints & xBit ? 0.0f : v.x, constraints & (xBit << 1) ? 0.0f : v.y,
            constraints & (xBit << 2) ? 0.0f : v.z};
}

}  // namespace

// Covers destruction while still enabled; after OnDisable, registered_ is false and there is
// nothing left to undo.
Rigidbody::~Rigidbody() {
    if (!registered_) return;
    DestroyBody();
    PhysicsSystem::Get().Remove(this);
}

void Rigidbody::OnEnable() {
    if (registered_) return;
    registered_ = true;
    PhysicsSystem::Get().Add(this);
    CreateBody();
}

void Rigidbody::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    DestroyBody();
    PhysicsSystem::Get().Remove(this);
}

void Rigidbody::CreateBody() {
    BodyDesc d;
    d.position = transform()->position();
    d.rotation = transform()->rotation();
    d.mass = mass_;
    d.drag = drag_;
    d.angularDrag = angularDrag_;
    d.isKinematic = isKinematic_;
    d.useGravity = useGravity_;
    d.interpolate = interpolation_ != RigidbodyInterpolation::None;
    d.layer = gameObject()->layer;
    d.constraints = std::uint8_t(constraints_);
    d.autoCenterOfMass = autoCenterOfMass_;
    d.centerOfMass = centerOfMass_;
    d.owner = GetInstanceID();
    PhysicsWorld& w = W();
    body_ = w.CreateBody(d);
    PhysicsSystem::Get().BodiesChanged();
    // A velocity set before the body existed was stored unfiltered, so the frozen axes are removed
    // here, using the constraints in force now.
    w.SetVelocity(body_, Unfrozen(velocity_, constraints_, kFreezePositionX));
    w.SetAngularVelocity(body_, Unfrozen(angularVelocity_, constraints_, kFreezeRotationX));
    // Start from the pose just handed over, so the next PushPose does not mistake it for a move
    // made by code.
    syncedPosition_ = d.position;
    syncedRotation_ = d.rotation;
    syncedLayer_ = d.layer;
    pushStamp_ = pulledStamp_ = pulledVersion_ = 0;
}

// Also forgets queued moves and stored velocities, so a component that is disabled and enabled
// again starts at rest unless a velocity is set in between. Calling it without a body is harmless:
// it stops after that reset.
void Rigidbody::DestroyBody() {
    movePosition_.reset();
    moveRotation_.reset();
    moved_ = false;
    velocity_ = angularVelocity_ = Vector3::zero();
    if (body_ == kNoId) return;
    const BodyId id = body_;
    // Cleared before the world and the system are told, so the component no longer refers to a
    // body that is going away.
    body_ = kNoId;
    PhysicsSystem& system = PhysicsSystem::Get();
    // The world may be gone, or may no longer know the id; the system is told to detach it in
    // either case.
    if (PhysicsWorld* w = system.worldIfAny(); w && w->IsBody(id)) w->DestroyBody(id);
    system.Detach(id);
}

// The order decides who wins: a destroyed object leaves first, then the layer is updated, then a
// queued Move* call, and only without one does a changed Transform count.
void Rigidbody::PushPose() {
    if (body_ == kNoId) return;
    if (!alive()) {
        // Destroyed this frame: out of the world at once, not at the end of the frame.
        DestroyBody();
        return;
    }
    PhysicsWorld& w = W();
    if (gameObject()->layer != syncedLayer_) {
        syncedLayer_ = gameObject()->layer;
        w.SetLayer(body_, syncedLayer_);
    }
    // Either half may be queued alone; the missing one is filled from the body's current pose, so
    // MovePosition does not disturb the rotation.
    if (movePosition_ || moveRotation_) {
        const Vector3 p = movePosition_.value_or(w.GetPosition(body_));
        const Quaternion q = moveRotation_.value_or(w.GetRotation(body_));
        movePosition_.reset();
        moveRotation_.reset();
        w.MovePose(body_, p, q);
        // Makes FollowsSimulation() true for a kinematic body as well, until PullPose clears it.
        moved_ = true;
        return;
    }
    const Transform* t = transform();
    if (t->UnchangedSince(pushStamp_)) return;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    // Stamped even if the pose turns out to be the same below, so an unrelated change in the chain
    // is compared once and not on every step.
    pushStamp_ = Transform::changeCount();
    if (PhysicsSystem::Same(p, syncedPosition_) && PhysicsSystem::Same(q, syncedRotation_)) return;
    // Moved by code: kinematic bodies travel there during the step (and push), dynamic ones
    // are put there keeping their velocity.
    if (isKinematic_) {
        w.MovePose(body_, p, q);
    } else {
        w.SetPose(body_, p, q, false);
    }
    syncedPosition_ = p;
    syncedRotation_ = q;
}

// Needs an existing body, as body_ is used without a check.
void Rigidbody::PullPose() {
    PhysicsWorld& w = W();
    Transform* t = transform();
    moved_ = false;
    // A body that did not move (asleep, or kinematic and left alone) under a chain nobody
    // touched: writing would give the Transform the numbers it holds.
    const std::uint64_t version = w.PoseVersion(body_);
    if (version == pulledVersion_ && t->UnchangedSince(pulledStamp_)) return;
    Vector3 p;
    Quaternion q;
    w.GetPose(body_, p, q);
    t->SetPositionAndRotation(p, q);
    // What the Transform reads back (a parent's maths may round), so it is not taken for a move.
    syncedPosition_ = t->position();
    syncedRotation_ = t->rotation();
    // Taken after the write above, so that this method's own change to the Transform is not read
    // as a move by the next PushPose.
    pushStamp_ = pulledStamp_ = Transform::changeCount();
    pulledVersion_ = version;
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
    // Checked before anything is stored, so a throw leaves the old value in both the field and the
    // body. The other checked setters keep the same order.
    RequirePositive(mass, "mass");
    mass_ = mass;
    // Testing the id as a condition counts on kNoId being zero; without a body, the stored value
    // waits for CreateBody.
    if (body_) W().SetMass(body_, mass);
}

void Rigidbody::SetDrag(float drag) {
    RequireBodyNonNegative(drag, "drag");
    drag_ = drag;
    if (body_) W().SetDrag(body_, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    RequireBodyNonNegative(drag, "angularDrag");
    angularDrag_ = drag;
    if (body_) W().SetAngularDrag(body_, drag);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (body_) W().SetUseGravity(body_, on);
}

void Rigidbody::SetIsKinematic(bool on) {
    isKinematic_ = on;
    if (body_) W().SetKinematic(body_, on);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
    // Catches numbers cast to the enum: 3 is above Extrapolate (2) and throws.
    if (unsigned(mode) > unsigned(RigidbodyInterpolation::Extrapolate))
        throw std::invalid_argument(
            "Rigidbody.interpolation must be None, Interpolate or "
            "Extrapolate, got " +
            std::to_string(int(mode)));
    interpolation_ = mode;
    // The world only knows on or off, so Interpolate and Extrapolate end up the same here.
    if (body_) W().SetInterpolate(body_, mode != RigidbodyInterpolation::None);
}

void Rigidbody::SetConstraints(int constraints) {
    // Any bit outside the mask throws. With a mask of 126 the lowest bit is not a constraint, so 1
    // is refused, and whatever passes fits the uint8_t cast below.
    if (constraints & ~int(kFreezeAll))
        throw std::invalid_argument("Rigidbody.constraints has bits outside FreezeAll (126): " +
                                    std::to_string(constraints));
    constraints_ = constraints;
    if (body_) W().SetConstraints(body_, std::uint8_t(constraints));
}

void Rigidbody::SetDetectCollisions(bool on) {
    // Colliders pick the change up before the next step or query.
    detectCollisions_ = on;
}

Vector3 Rigidbody::centerOfMass() const {
    // Only the world knows the automatic centre; without a body the last centre set by hand is
    // returned, or the origin if there was none.
    if (body_ && autoCenterOfMass_) return W().GetCenterOfMass(body_);
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    RequireBodyFinite(local, "centerOfMass");
    centerOfMass_ = local;
    autoCenterOfMass_ = false;
    if (body_) W().SetCenterOfMass(body_, local);
}

// centerOfMass_ is not overwritten while automatic is on, so turning it off brings back the last
// centre set by hand: set (0, -0.5, 0), switch on, then off, and the body has (0, -0.5, 0) again.
void Rigidbody::SetAutomaticCenterOfMass(bool on) {
    if (on == autoCenterOfMass_) return;
    autoCenterOfMass_ = on;
    if (!body_) return;
    if (on) {
        W().ResetCenterOfMass(body_);
    } else {
        W().SetCenterOfMass(body_, centerOfMass_);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (body_) return W().GetWorldCenterOfMass(body_);
    // position() and rotation() fall back to the Transform here, as there is no body.
    return position() + rotation() * centerOfMass_;
}

Vector3 Rigidbody::inertiaTensor() const {
    return body_ ? W().GetInertiaTensor(body_) : Vector3::zero();
}

Vector3 Rigidbody::velocity() const {
    return body_ ? W().GetVelocity(body_) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    RequireBodyFinite(v, "velocity");
    if (body_) {
        W().SetVelocity(body_, Unfrozen(v, constraints_, kFreezePositionX));
    } else {
        // Kept as given; CreateBody applies the constraints, which may still change before then.
        velocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? W().GetAngularVelocity(body_) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    RequireBodyFinite(v, "angularVelocity");
    if (body_) {
        W().SetAngularVelocity(body_, Unfrozen(v, constraints_, kFreezeRotationX));
    } else {
        angularVelocity_ = v;
    }
}

Vector3 Rigidbody::position() const {
    return body_ ? W().GetPosition(body_) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? W().GetRotation(body_) : transform()->rotation();
}

// ---- forces and moves ----

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (body_) W().AddForce(body_, force, mode);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turned from body axes to world axes by the body's own rotation, which can differ from the
    // Transform's between syncs.
    if (body_) W().AddForce(body_, rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (body_) W().AddTorque(body_, torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    if (body_) W().AddTorque(body_, rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (body_) W().AddForceAtPosition(body_, force, position, mode);
}

// Only queues the target; PushPose hands it over. Of several calls before that, the last one
// counts, and one made while there is no body stays queued for the next body.
void Rigidbody::MovePosition(const Vector3& position) {
    RequireBodyFinite(position, "MovePosition");
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // Normalised so that a quaternion slightly off unit length does not reach the body.
    moveRotation_ = rotation.normalized();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return body_ ? W().GetPointVelocity(body_, worldPoint) : Vector3::zero();
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    // The point is placed by the Transform, not by the body's pose, so a Transform edit not yet
    // pushed already affects it.
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

void Rigidbody::Sleep() {
    if (body_) W().Sleep(body_);
}

void Rigidbody::WakeUp() {
    if (body_) W().WakeUp(body_);
}

bool Rigidbody::IsSleeping() const {
    return body_ && W().IsSleeping(body_);
}

void Rigidbody::GetInterpolatedPose(Vector3& position, Quaternion& rotation) const {
    if (!body_) {
        position = transform()->position();
        rotation = transform()->rotation();
        return;
    }
    // The fraction of a step passed since the last one: time 1.03, fixedTime 1.02 and a step of
    // 0.02 give 0.5. The clamp keeps the result between the two poses when time runs outside that
    // step.
    const double into = (Time::time - Time::fixedTime) / double(Time::fixedDeltaTime);
    W().GetInterpolatedPose(body_, float(std::clamp(into, 0.0, 1.0)), position, rotation);
}

Rigidbody* Rigidbody::FromBodyId(BodyId body) {
    PhysicsWorld* w = PhysicsSystem::Get().worldIfAny();
    if (!w || body == kNoId || !w->IsBody(body)) return nullptr;
    // The cast gives nullptr if the owner is gone or is not a Rigidbody. The comparison after it
    // refuses an owner that now holds a different body.
    auto* r = dynamic_cast<Rigidbody*>(Object::FindById(w->GetBodyOwner(body)));
    return r && r->body_ == body ? r : nullptr;
}

namespace {
// Properties write through the public setters, so values arriving this way meet the same checks
// and reach a live body just as calls from code do.
Registration<Rigidbody, Component> rigidbodyType("Rigidbody", [](auto& t) {
    using R = Rigidbody;
    t.template Property<float>(
        "mass", [](const R& r) { return r.mass(); }, [](R& r, float v) { r.SetMass(v); });
    t.template Property<float>(
        "drag", [](const R& r) { return r.drag(); }, [](R& r, float v) { r.SetDrag(v); });
    t.template Property<float>(
        "angularDrag", [](const R& r) { return r.angularDrag(); },
        [](R& r, float v) { r.SetAngularDrag(v); });
    t.template Property<bool>(
        "useGravity", [](const R& r) { return r.useGravity(); },
        [](R& r, bool v) { r.SetUseGravity(v); });
    t.template Property<bool>(
        "isKinematic", [](const R& r) { return r.isKinematic(); },
        [](R& r, bool v) { r.SetIsKinematic(v); });
    t.template Property<RigidbodyInterpolation>(
        "interpolation", [](const R& r) { return r.interpolation(); },
        [](R& r, RigidbodyInterpolation v) { r.SetInterpolation(v); });
    // Listed in the order of the enum's values, None (0) to Extrapolate (2); keep the two in step.
    PhysicsFields::NameValues<R>({"None", "Interpolate", "Extrapolate"});
    t.template Property<int>(
        "constraints", [](const R& r) { return r.constraints(); },
        [](R& r, int v) { r.SetConstraints(v); });
    t.template Property<bool>(
        "detectCollisions", [](const R& r) { return r.detectCollisions(); },
        [](R& r, bool v) { r.SetDetectCollisions(v); });
    // Before automaticCenterOfMass: copies set the centre (turning automatic off), then the flag.
    t.template Property<Vector3>(
        "centerOfMass", [](const R& r) { return r.centerOfMass(); },
        [](R& r, const Vector3& v) { r.SetCenterOfMass(v); });
    t.template Property<bool>(
        "automaticCenterOfMass", [](const R& r) { return r.automaticCenterOfMass(); },
        [](R& r, bool v) { r.SetAutomaticCenterOfMass(v); });
    // State the simulation produces is exposed for reading only.
    t.template ReadOnly<Vector3>("velocity", [](const R& r) { return r.velocity(); });
    t.template ReadOnly<Vector3>("angularVelocity", [](const R& r) { return r.angularVelocity(); });
    t.template ReadOnly<Vector3>("worldCenterOfMass",
                                 [](const R& r) { return r.worldCenterOfMass(); });
    t.template ReadOnly<bool>("isSleeping", [](const R& r) { return r.IsSleeping(); });
    t.Method("Sleep", &R::Sleep);
    t.Method("WakeUp", &R::WakeUp);
});
}  // namespace

}  // namespace quill
