/*
 * Adds wheels to bodies and lets callers tune, query and remove them by id. A wheel is a
 * WheelRecord held in the state's wheels store, while its body keeps a plain pointer to it, so
 * creation and removal must update both. Changes that can alter how the body's weight is shared
 * mark its sprung masses dirty, and GetSprungMass recomputes them on demand.
 */
#include "engine/physics/PhysicsWorldState.h"

namespace quill {
namespace {

// The tests read !(x > 0) rather than x <= 0 because NaN fails every ordered comparison, so the
// negated form rejects it too.
void ValidateWheel(const WheelDesc& d, const char* call) {
    const std::string where = std::string("PhysicsWorld::") + call + ": WheelDesc.";
    if (!(d.radius > 0)) throw PhysicsError(where + "radius must be > 0");
    if (!(d.mass > 0)) throw PhysicsError(where + "mass must be > 0");
    if (!(d.suspensionDistance >= 0)) throw PhysicsError(where + "suspensionDistance must be >= 0");
    if (!(d.spring >= 0)) throw PhysicsError(where + "spring must be >= 0");
    if (!(d.damper >= 0)) throw PhysicsError(where + "damper must be >= 0");
    if (!(d.targetPosition >= 0 && d.targetPosition <= 1)) {
        throw PhysicsError(where + "targetPosition must be within 0..1");
    }
    if (!(d.brakeTorque >= 0)) throw PhysicsError(where + "brakeTorque must be >= 0");
    if (!(d.wheelDampingRate >= 0)) throw PhysicsError(where + "wheelDampingRate must be >= 0");
    if (!std::isfinite(d.motorTorque) || !std::isfinite(d.steerAngle)) {
        throw PhysicsError(where + "motorTorque and steerAngle must be finite");
    }
    RequireFinite(d.position, call, "WheelDesc.position");
}

}  // namespace

WheelId PhysicsWorld::CreateWheel(BodyId bodyId, const WheelDesc& desc) {
    State& s = *s_;
    BodyRecord& body = s.Body(bodyId, "CreateWheel");
    // Checked before the record is made, so a bad desc throws with the body's wheel list
    // unchanged.
    ValidateWheel(desc, "CreateWheel");
    auto owned = std::make_unique<WheelRecord>();
    WheelRecord& w = *owned;
    w.desc = desc;
    w.body = &body;
    w.extension = desc.suspensionDistance;
    // Ownership moves into the store, but w refers to the heap record and not to the unique_ptr,
    // so it is still usable below.
    w.id = s.wheels.Insert(std::move(owned));
    body.wheels.push_back(&w);
    body.sprungMassesDirty = true;
    s.ApplyBodySettings(body);
    return w.id;
}

void PhysicsWorld::DestroyWheel(WheelId id) {
    State& s = *s_;
    WheelRecord& w = s.Wheel(id, "DestroyWheel");
    BodyRecord& body = *w.body;
    // The body's raw pointer must go before Remove gives up the record, or body.wheels would be
    // left dangling. The body reference was taken first because w is dead after Remove.
    std::erase(body.wheels, &w);
    body.sprungMassesDirty = true;
    s.wheels.Remove(id);
    s.ApplyBodySettings(body);
}

bool PhysicsWorld::IsWheel(WheelId id) const {
    return s_->wheels.Get(id) != nullptr;
}

const WheelDesc& PhysicsWorld::GetWheelDesc(WheelId id) const {
    return s_->Wheel(id, "GetWheelDesc").desc;
}

void PhysicsWorld::SetWheelDesc(WheelId id, const WheelDesc& desc) {
    WheelRecord& w = s_->Wheel(id, "SetWheelDesc");
    ValidateWheel(desc, "SetWheelDesc");
    w.desc = desc;
    // A disabled wheel drops its contact at once, so IsGrounded and GetGroundHit do not report an
    // old one.
    if (!desc.enabled) w.grounded = false;
    w.body->sprungMassesDirty = true;
}

void PhysicsWorld::SetMotorTorque(WheelId id, float torque) {
    if (!std::isfinite(torque))
        throw PhysicsError("PhysicsWorld::SetMotorTorque: torque must be finite");
    s_->Wheel(id, "SetMotorTorque").desc.motorTorque = torque;
}

void PhysicsWorld::SetBrakeTorque(WheelId id, float torque) {
    if (!(torque >= 0) || !std::isfinite(torque)) {
        throw PhysicsError("PhysicsWorld::SetBrakeTorque: torque must be >= 0");
    }
    s_->Wheel(id, "SetBrakeTorque").desc.brakeTorque = torque;
}

void PhysicsWorld::SetSteerAngle(WheelId id, float degrees) {
    if (!std::isfinite(degrees))
        throw PhysicsError("PhysicsWorld::SetSteerAngle: angle must be finite");
    s_->Wheel(id, "SetSteerAngle").desc.steerAngle = degrees;
}

void PhysicsWorld::SetWheelEnabled(WheelId id, bool enabled) {
    WheelRecord& w = s_->Wheel(id, "SetWheelEnabled");
    // Setting the same state again must not mark the sprung masses dirty for nothing.
    if (w.desc.enabled == enabled) return;
    w.desc.enabled = enabled;
    if (!enabled) w.grounded = false;
    w.body->sprungMassesDirty = true;
}

bool PhysicsWorld::GetGroundHit(WheelId id, WheelHit& hit) const {
    const WheelRecord& w = s_->Wheel(id, "GetGroundHit");
    // On false, hit is left as the caller passed it.
    if (!w.grounded || !w.body->inWorld) return false;
    hit = w.hit;
    return true;
}

bool PhysicsWorld::IsGrounded(WheelId id) const {
    const WheelRecord& w = s_->Wheel(id, "IsGrounded");
    return w.grounded && w.body->inWorld;
}

float PhysicsWorld::GetRpm(WheelId id) const {
    // Radians per second to turns per minute: an omega of 10 gives 600 / 6.283, about 95.5.
    return s_->Wheel(id, "GetRpm").omega * 60.0f / (2.0f * physics_world::kPi);
}

float PhysicsWorld::GetSprungMass(WheelId id) const {
    WheelRecord& w = s_->Wheel(id, "GetSprungMass");
    // Wheel changes only set the flag, so several edits in a row cost one recomputation here.
    if (w.body->sprungMassesDirty) WheelSolver::ComputeSprungMasses(*w.body);
    return w.sprungMass;
}

void PhysicsWorld::GetWheelWorldPose(WheelId id, Vector3& position, Quaternion& rotation) const {
    const WheelRecord& w = s_->Wheel(id, "GetWheelWorldPose");
    btVector3 p;
    btQuaternion r;
    WheelSolver::WorldPose(w, p, r);
    position = FromBt(p);
    rotation = FromBt(r);
}

BodyId PhysicsWorld::GetWheelBody(WheelId id) const {
    return s_->Wheel(id, "GetWheelBody").body->id;
}

}  // namespace quill
