/*
 * Keeps a wheel's settings in `desc_` and mirrors them into a wheel of the physics world. Setters
 * check a value, store it and mark the settings dirty; the private SyncWheel, left to the friend
 * PhysicsSystem to call, then creates, updates or destroys the world's wheel. Motor, brake and
 * steer inputs skip that wait and go to an existing wheel at once. `wheel_` ties it together:
 * while it is kNoId, settings are still kept and the state getters fall back to neutral answers.
 */
#include "engine/physics/WheelCollider.h"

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

// Setters call this before they store anything, so a refused value leaves the old setting and the
// dirty flag as they were.
void Require(bool ok, const char* field, const char* rule, float got) {
    if (!ok)
        throw std::invalid_argument(std::string("WheelCollider.") + field + " must be " + rule +
                                    ", got " + std::to_string(got));
}

// NaN fails `v >= 0` and infinity fails isfinite, so both are refused. The message names the curve
// and the bad number, not which of the five parts held it.
void RequireCurve(const WheelFrictionCurve& c, const char* field) {
    for (float v :
         {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness})
        Require(v >= 0 && std::isfinite(v), field, ">= 0 in every part", v);
}

}  // namespace

// After OnDisable the flag is already false, so the wheel is not taken out of the system twice.
WheelCollider::~WheelCollider() {
    if (!wheelRegistered_) return;
    DestroyWheel();
    PhysicsSystem::Get().Remove(this);
}

// Only registers. The world's wheel is made later by SyncWheel, once a body is found for it.
void WheelCollider::OnEnable() {
    if (wheelRegistered_) return;
    wheelRegistered_ = true;
    PhysicsSystem::Get().Add(this);
}

// `desc_` is kept, so enabling again brings the wheel back with the same settings and inputs.
void WheelCollider::OnDisable() {
    if (!wheelRegistered_) return;
    wheelRegistered_ = false;
    DestroyWheel();
    PhysicsSystem::Get().Remove(this);
}

// Does nothing without a wheel, so callers need not check. `wheel_` is cleared first, and the
// world is then asked whether the id is still a wheel. `wheelBody_` keeps its old value, which is
// harmless because it is only compared while `wheel_` is set.
void WheelCollider::DestroyWheel() {
    if (wheel_ == kNoId) return;
    const WheelId id = wheel_;
    wheel_ = kNoId;
    if (PhysicsWorld* w = PhysicsSystem::Get().worldIfAny(); w && w->IsWheel(id))
        w->DestroyWheel(id);
}

// Brings the world's wheel in line with this component. `bodiesEpoch` must differ from the last
// one whenever remembered body Transforms may no longer hold, since an equal epoch lets the early
// return trust them.
void WheelCollider::SyncWheel(std::uint64_t bodiesEpoch) {
    // The component stays registered here; only its wheel goes.
    if (!alive()) {
        DestroyWheel();
        return;
    }
    // The cheap way out when nothing changed. The epoch is compared before PlacedAsSynced because
    // the remembered body address means something only while the epoch is current.
    if (wheel_ != kNoId && !descDirty_ && bodiesEpoch == syncedEpoch_ && PlacedAsSynced()) return;
    Rigidbody* body = PhysicsSystem::BodyFor(gameObject());
    const BodyId want = body ? body->bodyId() : kNoId;
    // A wheel belongs to the body it was created on, so a new body means destroying it here and
    // creating another below.
    if (wheel_ != kNoId && want != wheelBody_) DestroyWheel();
    if (want == kNoId) {
        // With no wheel the early return above is never taken, so each sync gets here again; the
        // flag keeps the warning to one.
        if (!warnedNoBody_) {
            warnedNoBody_ = true;
            Debug::LogWarning(PhysicsSystem::Describe(this) +
                              " has no Rigidbody on its object or a parent; it does nothing");
        }
        return;
    }
    Vector3 p;
    Quaternion q;
    PhysicsSystem::RelativePose(body->transform(), transform(), p, q);
    // `center` is in the wheel object's space, so it is turned into body space before it is added.
    // With the object at (1, 0, 2) in the body, turned 180 degrees about y, a centre of (0, 0, 1)
    // becomes (0, 0, -1) and the wheel goes to (1, 0, 1).
    p = p + q * center();
    PhysicsWorld& w = PhysicsSystem::Get().world();
    if (wheel_ == kNoId) {
        // Position and owner go into a copy; `desc_` holds only what the setters wrote. Torques
        // and steer set before the wheel existed travel along in it.
        WheelDesc d = desc_;
        d.position = p;
        d.owner = GetInstanceID();
        wheel_ = w.CreateWheel(want, d);
        wheelBody_ = want;
        syncedPosition_ = p;
        descDirty_ = false;
        RememberPlacing(body, bodiesEpoch);
        return;
    }
    // An existing wheel is rewritten only if a setting or its place in the body changed. The copy
    // carries the latest torques and steer too, because their setters also store them in `desc_`,
    // so this does not undo them.
    if (descDirty_ || !PhysicsSystem::Same(p, syncedPosition_)) {
        WheelDesc d = desc_;
        d.position = p;
        d.owner = GetInstanceID();
        w.SetWheelDesc(wheel_, d);
        syncedPosition_ = p;
        descDirty_ = false;
    }
    // Needed even when nothing was sent: a Transform may have been touched and ended up in the
    // same place, and without a new stamp the early return would keep failing.
    RememberPlacing(body, bodiesEpoch);
}

// Call it after the pose has been read, so that a later Transform change counts as newer than the
// stamp.
void WheelCollider::RememberPlacing(const Rigidbody* body, std::uint64_t bodiesEpoch) {
    syncedBodyTransform_ = body->transform();
    syncedEpoch_ = bodiesEpoch;
    syncedStamp_ = Transform::changeCount();
    syncedScale_ = syncedBodyTransform_->lossyScale();
    syncedCenter_ = center();
}

// The body's own Transform is left out of the walk, since moving the body does not move the wheel
// within it. A wheel on the body's own object skips the loop, and scale and centre alone decide.
bool WheelCollider::PlacedAsSynced() const {
    // Going up from the wheel's own Transform through untouched ones, each is the one that was
    // there (an untouched one keeps its parent), so the body's is met where it was.
    const Transform* t = transform();
    for (; t && t != syncedBodyTransform_; t = t->parent())
        if (!t->UntouchedSince(syncedStamp_)) return false;
    // A null `t` means the walk passed the root without meeting the body's Transform. The scale is
    // compared separately because the walk does not look at the body or anything above it.
    return t && PhysicsSystem::Same(t->lossyScale(), syncedScale_) &&
           PhysicsSystem::Same(center(), syncedCenter_);
}

// Several setter calls between two syncs cost a single update of the wheel.
void WheelCollider::DescChanged() {
    descDirty_ = true;
}

// ---- settings ----

void WheelCollider::SetRadius(float radius) {
    // Infinity would pass `> 0`, hence the second test.
    Require(radius > 0 && std::isfinite(radius), "radius", "> 0", radius);
    desc_.radius = radius;
    DescChanged();
}

void WheelCollider::SetSuspensionDistance(float distance) {
    Require(distance >= 0 && std::isfinite(distance), "suspensionDistance", ">= 0", distance);
    desc_.suspensionDistance = distance;
    DescChanged();
}

JointSpring WheelCollider::suspensionSpring() const {
    return {desc_.spring, desc_.damper, desc_.targetPosition};
}

void WheelCollider::SetSuspensionSpring(const JointSpring& s) {
    // All three parts are checked before the first is stored, so a bad one cannot leave a
    // half-changed spring.
    Require(s.spring >= 0 && std::isfinite(s.spring), "suspensionSpring.spring", ">= 0", s.spring);
    Require(s.damper >= 0 && std::isfinite(s.damper), "suspensionSpring.damper", ">= 0", s.damper);
    // The two bounds already refuse NaN and infinity, so isfinite is not needed.
    Require(s.targetPosition >= 0 && s.targetPosition <= 1, "suspensionSpring.targetPosition",
            "within 0..1", s.targetPosition);
    desc_.spring = s.spring;
    desc_.damper = s.damper;
    desc_.targetPosition = s.targetPosition;
    DescChanged();
}

void WheelCollider::SetMass(float mass) {
    Require(mass > 0 && std::isfinite(mass), "mass", "> 0", mass);
    desc_.mass = mass;
    DescChanged();
}

void WheelCollider::SetForceAppPointDistance(float distance) {
    // Either sign is accepted.
    Require(std::isfinite(distance), "forceAppPointDistance", "finite", distance);
    desc_.forceAppPointDistance = distance;
    DescChanged();
}

void WheelCollider::SetWheelDampingRate(float rate) {
    Require(rate >= 0 && std::isfinite(rate), "wheelDampingRate", ">= 0", rate);
    desc_.wheelDampingRate = rate;
    DescChanged();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
    RequireCurve(curve, "forwardFriction");
    desc_.forwardFriction = curve;
    DescChanged();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
    RequireCurve(curve, "sidewaysFriction");
    desc_.sidewaysFriction = curve;
    DescChanged();
}

// Inputs change every frame: straight to the wheel, no rebuild of its settings.
void WheelCollider::SetMotorTorque(float torque) {
    Require(std::isfinite(torque), "motorTorque", "finite", torque);
    // Stored as well as sent, so a wheel created later starts with this torque. The settings are
    // not marked dirty.
    desc_.motorTorque = torque;
    // Testing `wheel_` directly agrees with the kNoId comparisons elsewhere only while kNoId
    // converts to false.
    if (wheel_) PhysicsSystem::Get().world().SetMotorTorque(wheel_, torque);
}

void WheelCollider::SetBrakeTorque(float torque) {
    Require(torque >= 0 && std::isfinite(torque), "brakeTorque", ">= 0", torque);
    desc_.brakeTorque = torque;
    if (wheel_) PhysicsSystem::Get().world().SetBrakeTorque(wheel_, torque);
}

void WheelCollider::SetSteerAngle(float degrees) {
    Require(std::isfinite(degrees), "steerAngle", "finite", degrees);
    desc_.steerAngle = degrees;
    if (wheel_) PhysicsSystem::Get().world().SetSteerAngle(wheel_, degrees);
}

// ---- state ----

float WheelCollider::rpm() const {
    return wheel_ ? PhysicsSystem::Get().world().GetRpm(wheel_) : 0.0f;
}

bool WheelCollider::isGrounded() const {
    return wheel_ && PhysicsSystem::Get().world().IsGrounded(wheel_);
}

float WheelCollider::sprungMass() const {
    return wheel_ ? PhysicsSystem::Get().world().GetSprungMass(wheel_) : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    return wheel_ && PhysicsSystem::Get().world().GetGroundHit(wheel_, hit);
}

// Without a wheel this gives the object's own pose at `center`, with no suspension travel, steer
// or spin in it.
void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (wheel_) {
        PhysicsSystem::Get().world().GetWheelWorldPose(wheel_, position, rotation);
        return;
    }
    position = transform()->TransformPoint(center());
    rotation = transform()->rotation();
}

// A wheel reaches the world through SyncWheel, so asking it for a shape is a programming error.
void WheelCollider::FillShape(ColliderDesc&, const Vector3&, bool) const {
    throw std::logic_error("a WheelCollider has no shape");
}

// A cube around the centre that ignores the scale and the suspension travel: radius 0.5 gives a
// box 1 across on each axis.
bool WheelCollider::LocalBox(const Vector3&, Vector3& center, Vector3& halfSize) const {
    // `this->` is needed because the parameter hides the method of the same name.
    center = this->center();
    halfSize = {desc_.radius, desc_.radius, desc_.radius};
    return true;
}

namespace {

// Adds one float property per curve part, named like "forwardFriction.stiffness". `get` and `set`
// are pointers to the collider's whole-curve methods.
template <class G, class S>
void CurveFields(TypeBuilder<WheelCollider>& t, const std::string& name, G get, S set) {
    using C = WheelCollider;
    using F = float WheelFrictionCurve::*;
    const std::pair<const char*, F> parts[] = {
        {"extremumSlip", &WheelFrictionCurve::extremumSlip},
        {"extremumValue", &WheelFrictionCurve::extremumValue},
        {"asymptoteSlip", &WheelFrictionCurve::asymptoteSlip},
        {"asymptoteValue", &WheelFrictionCurve::asymptoteValue},
        {"stiffness", &WheelFrictionCurve::stiffness}};
    // Plain copies for the lambdas: C++20 lets them capture a structured binding, clang 14
    // does not yet.
    for (const auto& entry : parts) {
        const char* part = entry.first;
        const F member = entry.second;
        t.template Property<float>(
            name + "." + part, [get, member](const C& c) { return (c.*get)().*member; },
            [get, set, member](C& c, float v) {
                // Reads the curve, changes one part and writes it all back, so the setter checks
                // the whole curve and marks it dirty.
                WheelFrictionCurve curve = (c.*get)();
                curve.*member = v;
                (c.*set)(curve);
            });
    }
}

// Writable properties go through the public setters, so a value set by name meets the same checks
// as one set from code.
Registration<WheelCollider, Collider> wheelType("WheelCollider", [](auto& t) {
    using C = WheelCollider;
    t.template Property<float>(
        "radius", [](const C& c) { return c.radius(); }, [](C& c, float v) { c.SetRadius(v); });
    t.template Property<float>(
        "suspensionDistance", [](const C& c) { return c.suspensionDistance(); },
        [](C& c, float v) { c.SetSuspensionDistance(v); });
    using SpringPart = float JointSpring::*;
    const std::pair<const char*, SpringPart> spring[] = {
        {"suspensionSpring.spring", &JointSpring::spring},
        {"suspensionSpring.damper", &JointSpring::damper},
        {"suspensionSpring.targetPosition", &JointSpring::targetPosition}};
    for (const auto& entry : spring) {
        const char* name = entry.first;
        const SpringPart member = entry.second;
        t.template Property<float>(
            name, [member](const C& c) { return c.suspensionSpring().*member; },
            [member](C& c, float v) {
                // The other two parts are read back first, so setting one leaves them as they are.
                JointSpring s = c.suspensionSpring();
                s.*member = v;
                c.SetSuspensionSpring(s);
            });
    }
    t.template Property<float>(
        "mass", [](const C& c) { return c.mass(); }, [](C& c, float v) { c.SetMass(v); });
    t.template Property<float>(
        "forceAppPointDistance", [](const C& c) { return c.forceAppPointDistance(); },
        [](C& c, float v) { c.SetForceAppPointDistance(v); });
    t.template Property<float>(
        "wheelDampingRate", [](const C& c) { return c.wheelDampingRate(); },
        [](C& c, float v) { c.SetWheelDampingRate(v); });
    CurveFields(t, "forwardFriction", &C::forwardFriction, &C::SetForwardFriction);
    CurveFields(t, "sidewaysFriction", &C::sidewaysFriction, &C::SetSidewaysFriction);
    t.template Property<float>(
        "motorTorque", [](const C& c) { return c.motorTorque(); },
        [](C& c, float v) { c.SetMotorTorque(v); });
    t.template Property<float>(
        "brakeTorque", [](const C& c) { return c.brakeTorque(); },
        [](C& c, float v) { c.SetBrakeTorque(v); });
    t.template Property<float>(
        "steerAngle", [](const C& c) { return c.steerAngle(); },
        [](C& c, float v) { c.SetSteerAngle(v); });
    // Results from the world, so there is nothing to set; without a wheel they read 0 or false.
    t.template ReadOnly<float>("rpm", [](const C& c) { return c.rpm(); });
    t.template ReadOnly<bool>("isGrounded", [](const C& c) { return c.isGrounded(); });
    t.template ReadOnly<float>("sprungMass", [](const C& c) { return c.sprungMass(); });
});

}  // namespace

}  // namespace quill
