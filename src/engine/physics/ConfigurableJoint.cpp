/*
 * Keeps a joint's settings in desc_ and turns them into a joint in the physics world. Setters
 * check their input and store it through Change, which leaves the world alone; Sync later builds
 * the joint, or drops and remakes it when a setting or the body it sits on has changed. The
 * connected body is the exception: with a live joint it is switched at once. joint_ is kNoId
 * whenever there is no world joint, and most methods branch on that. The registration at the end
 * exposes the settings as named properties that use the same getters and setters, so the same
 * checks apply there.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace quill {
namespace {

// Setters call the Require checks before Change, so a rejected value throws and leaves the earlier
// setting and the joint as they were.
void RequireJointFinite(const Vector3& v, const char* field) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string("ConfigurableJoint.") + field + " must be finite");
}

void RequireJointNonNegative(float v, const char* field) {
    // Written as !(v >= 0) so that NaN fails as well as -1; positive infinity passes that half and
    // is caught by isfinite.
    if (!(v >= 0) || !std::isfinite(v))
        throw std::invalid_argument(std::string("ConfigurableJoint.") + field +
                                    " must be >= 0, got " + std::to_string(v));
}

void RequireMotion(JointMotion m, const char* field) {
    // A JointMotion can be cast from any small integer. Locked, Limited and Free are 0, 1 and 2,
    // so a cast 3 throws here.
    if (unsigned(m) > unsigned(JointMotion::Free))
        throw std::invalid_argument(std::string("ConfigurableJoint.") + field +
                                    " must be Locked, Limited or Free, got " +
                                    std::to_string(int(m)));
}

// Both halves report under the drive's name: a spring of -1 on xDrive gives "xDrive must be >= 0,
// got -1.000000".
void RequireDrive(const JointDrive& d, const char* field) {
    RequireJointNonNegative(d.spring, field);
    RequireJointNonNegative(d.damper, field);
}

// Null, not alive and not yet given a body all come out as kNoId, which for the connected side
// means holding to the world.
BodyId BodyOf(const Rigidbody* r) {
    return r && r->alive() ? r->bodyId() : kNoId;
}

}  // namespace

// Still registered here means OnDisable has not run since the last OnEnable, so its cleanup is
// done now; otherwise there is nothing left to undo.
ConfigurableJoint::~ConfigurableJoint() {
    if (!registered_) return;
    DestroyJoint();
    PhysicsSystem::Get().Remove(this);
}

void ConfigurableJoint::OnEnable() {
    // Guards against adding the same joint to the system twice.
    if (registered_) return;
    registered_ = true;
    PhysicsSystem::Get().Add(this);
}

void ConfigurableJoint::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    DestroyJoint();
    PhysicsSystem::Get().Remove(this);
}

// Can be called repeatedly. The id is forgotten first, and the world is asked only if it exists
// and still knows that id, so teardown in either order works.
void ConfigurableJoint::DestroyJoint() {
    if (joint_ == kNoId) return;
    const JointId id = joint_;
    joint_ = kNoId;
    if (PhysicsWorld* w = PhysicsSystem::Get().worldIfAny(); w && w->IsJoint(id))
        w->DestroyJoint(id);
}

void ConfigurableJoint::Sync() {
    if (!alive()) {
        DestroyJoint();
        return;
    }
    const Rigidbody* own = gameObject()->GetComponent<Rigidbody>();
    const BodyId body = BodyOf(own);
    // Comes before the check for a missing body, so a joint whose Rigidbody lost its body is
    // removed too. If the body went from id 4 to id 9, the joint is dropped here and made again on
    // 9 below. jointBody_ has meaning only while joint_ is set.
    if (joint_ != kNoId && (body != jointBody_ || dirty_)) DestroyJoint();
    if (body == kNoId) {
        // A Rigidbody that merely has no body at the moment stays silent, since it may get one
        // later. The flag is not reset, so the warning appears once per component.
        if (!own && !warnedNoBody_) {
            warnedNoBody_ = true;
            Debug::LogWarning(PhysicsSystem::Describe(this) +
                              " needs a Rigidbody on its object; it does nothing");
        }
        return;
    }
    // Looked up afresh each time while connected_ keeps the reference, so a body that comes back
    // is joined again without another SetConnectedBody.
    BodyId connected = BodyOf(connected_.get());
    if (connected == body) connected = kNoId;  // refused by SetConnectedBody already
    PhysicsWorld& w = PhysicsSystem::Get().world();
    if (joint_ == kNoId) {
        // The ids go into a copy, so desc_ holds settings only and never a stale body id.
        JointDesc d = desc_;
        d.body = body;
        d.connectedBody = connected;
        d.owner = GetInstanceID();
        joint_ = w.CreateJoint(d);
        jointBody_ = body;
        // Reached only when CreateJoint has returned. If it throws, joint_ is still kNoId and the
        // next Sync tries again.
        dirty_ = false;
        return;
    }
    // Compared first because setting the connected body places an automatic connected anchor anew;
    // doing so on every Sync would let the joint drift.
    if (w.GetConnectedBody(joint_) != connected) w.SetConnectedBody(joint_, connected);
}

Rigidbody* ConfigurableJoint::connectedBody() const {
    return connected_.get();
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    // Null skips this check and means release to the world. The throw comes before connected_
    // changes.
    if (body && body->gameObject() == gameObject())
        throw std::invalid_argument(
            "ConfigurableJoint.connectedBody cannot be the Rigidbody of its own object");
    connected_ = body;
    // At once, so a hitch or release takes effect before the next step and can be seen. The
    // connected frame is taken from the bodies where their Transforms are now: a trailer placed
    // on the hitch just before must be held there, not where the last step left it.
    if (joint_ != kNoId) {
        // connected_ is already the new body, so if this sync makes the connection itself, the
        // comparison below skips a second one.
        PhysicsSystem::Get().Sync();
        PhysicsWorld& w = PhysicsSystem::Get().world();
        const BodyId id = BodyOf(body);
        if (w.GetConnectedBody(joint_) != id) w.SetConnectedBody(joint_, id);
    }
}

Vector3 ConfigurableJoint::connectedAnchor() const {
    // With automatic configuration the world works out this anchor, so a live joint is asked for
    // it; desc_ holds only the value last set.
    if (joint_ != kNoId) return PhysicsSystem::Get().world().GetJointDesc(joint_).connectedAnchor;
    return desc_.connectedAnchor;
}

void ConfigurableJoint::GetAnchors(Vector3& anchor, Vector3& connectedAnchor) const {
    if (joint_ == kNoId) {
        anchor = connectedAnchor = Vector3::zero();
        return;
    }
    PhysicsSystem::Get().world().GetJointAnchors(joint_, anchor, connectedAnchor);
}

// Without a joint no mark is needed, because the next one is built from desc_ anyway. Values are
// not compared, so setting an equal one also causes a rebuild. Several changes before one Sync
// cost a single rebuild.
template <class T>
void ConfigurableJoint::Change(T& field, const T& value) {
    field = value;
    if (joint_ != kNoId) dirty_ = true;
}

void ConfigurableJoint::SetAnchor(const Vector3& v) {
    RequireJointFinite(v, "anchor");
    Change(desc_.anchor, v);
}
void ConfigurableJoint::SetConnectedAnchor(const Vector3& v) {
    RequireJointFinite(v, "connectedAnchor");
    Change(desc_.connectedAnchor, v);
}
void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool on) {
    Change(desc_.autoConfigureConnectedAnchor, on);
}
void ConfigurableJoint::SetAxis(const Vector3& v) {
    RequireJointFinite(v, "axis");
    Change(desc_.axis, v);
}
void ConfigurableJoint::SetSecondaryAxis(const Vector3& v) {
    RequireJointFinite(v, "secondaryAxis");
    Change(desc_.secondaryAxis, v);
}
void ConfigurableJoint::SetXMotion(JointMotion m) {
    RequireMotion(m, "xMotion");
    Change(desc_.xMotion, m);
}
void ConfigurableJoint::SetYMotion(JointMotion m) {
    RequireMotion(m, "yMotion");
    Change(desc_.yMotion, m);
}
void ConfigurableJoint::SetZMotion(JointMotion m) {
    RequireMotion(m, "zMotion");
    Change(desc_.zMotion, m);
}
void ConfigurableJoint::SetAngularXMotion(JointMotion m) {
    RequireMotion(m, "angularXMotion");
    Change(desc_.angularXMotion, m);
}
void ConfigurableJoint::SetAngularYMotion(JointMotion m) {
    RequireMotion(m, "angularYMotion");
    Change(desc_.angularYMotion, m);
}
void ConfigurableJoint::SetAngularZMotion(JointMotion m) {
    RequireMotion(m, "angularZMotion");
    Change(desc_.angularZMotion, m);
}
void ConfigurableJoint::SetLinearLimit(float v) {
    RequireJointNonNegative(v, "linearLimit");
    Change(desc_.linearLimit, v);
}
// Signed, unlike the Y and Z limits that apply either way: low -30 with high 45 gives an uneven
// range.
void ConfigurableJoint::SetLowAngularXLimit(float v) {
    Change(desc_.lowAngularXLimit, v);
}
void ConfigurableJoint::SetHighAngularXLimit(float v) {
    Change(desc_.highAngularXLimit, v);
}
void ConfigurableJoint::SetAngularYLimit(float v) {
    RequireJointNonNegative(v, "angularYLimit");
    Change(desc_.angularYLimit, v);
}
void ConfigurableJoint::SetAngularZLimit(float v) {
    RequireJointNonNegative(v, "angularZLimit");
    Change(desc_.angularZLimit, v);
}
void ConfigurableJoint::SetXDrive(const JointDrive& d) {
    RequireDrive(d, "xDrive");
    Change(desc_.xDrive, d);
}
void ConfigurableJoint::SetYDrive(const JointDrive& d) {
    RequireDrive(d, "yDrive");
    Change(desc_.yDrive, d);
}
void ConfigurableJoint::SetZDrive(const JointDrive& d) {
    RequireDrive(d, "zDrive");
    Change(desc_.zDrive, d);
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
    RequireDrive(d, "angularXDrive");
    Change(desc_.angularXDrive, d);
}
// One drive serves both the angular Y and Z axes.
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
    RequireDrive(d, "angularYZDrive");
    Change(desc_.angularYZDrive, d);
}
void ConfigurableJoint::SetEnableCollision(bool on) {
    Change(desc_.enableCollision, on);
}

namespace {

using J = ConfigurableJoint;

template <class G, class S>
void MotionField(TypeBuilder<J>& t, const char* name, G get, S set) {
    t.template Property<JointMotion>(
        name, [get](const J& j) { return (j.*get)(); },
        [set](J& j, JointMotion m) { (j.*set)(m); });
    // Labels follow the enum's order, so a new JointMotion value needs one here and a wider range
    // in RequireMotion.
    PhysicsFields::NameValues<J>({"Locked", "Limited", "Free"});
}

template <class G, class S>
void FloatField(TypeBuilder<J>& t, const char* name, G get, S set) {
    t.template Property<float>(
        name, [get](const J& j) { return (j.*get)(); }, [set](J& j, float v) { (j.*set)(v); });
}

// Splits a drive into two float properties, such as "xDrive.spring" and "xDrive.damper".
template <class G, class S>
void DriveFields(TypeBuilder<J>& t, const std::string& name, G get, S set) {
    t.template Property<float>(
        name + ".spring", [get](const J& j) { return (j.*get)().spring; },
        [get, set](J& j, float v) {
            // The whole drive is read, one half replaced and the result set, so the other half
            // survives: {100, 5} with damper 8 becomes {100, 8}.
            JointDrive d = (j.*get)();
            d.spring = v;
            (j.*set)(d);
        });
    t.template Property<float>(
        name + ".damper", [get](const J& j) { return (j.*get)().damper; },
        [get, set](J& j, float v) {
            JointDrive d = (j.*get)();
            d.damper = v;
            (j.*set)(d);
        });
}

Registration<J, Component> jointType("ConfigurableJoint", [](auto& t) {
    t.template Property<Ref<Rigidbody>>(
        "connectedBody", [](const J& j) { return Ref<Rigidbody>(j.connectedBody()); },
        [](J& j, const Ref<Rigidbody>& r) { j.SetConnectedBody(r.get()); });
    t.template Property<Vector3>(
        "anchor", [](const J& j) { return j.anchor(); },
        [](J& j, const Vector3& v) { j.SetAnchor(v); });
    t.template Property<bool>(
        "autoConfigureConnectedAnchor", [](const J& j) { return j.autoConfigureConnectedAnchor(); },
        [](J& j, bool v) { j.SetAutoConfigureConnectedAnchor(v); });
    // Reads through connectedAnchor(), so while joined the property shows the anchor in use.
    t.template Property<Vector3>(
        "connectedAnchor", [](const J& j) { return j.connectedAnchor(); },
        [](J& j, const Vector3& v) { j.SetConnectedAnchor(v); });
    t.template Property<Vector3>(
        "axis", [](const J& j) { return j.axis(); }, [](J& j, const Vector3& v) { j.SetAxis(v); });
    t.template Property<Vector3>(
        "secondaryAxis", [](const J& j) { return j.secondaryAxis(); },
        [](J& j, const Vector3& v) { j.SetSecondaryAxis(v); });
    MotionField(t, "xMotion", &J::xMotion, &J::SetXMotion);
    MotionField(t, "yMotion", &J::yMotion, &J::SetYMotion);
    MotionField(t, "zMotion", &J::zMotion, &J::SetZMotion);
    MotionField(t, "angularXMotion", &J::angularXMotion, &J::SetAngularXMotion);
    MotionField(t, "angularYMotion", &J::angularYMotion, &J::SetAngularYMotion);
    MotionField(t, "angularZMotion", &J::angularZMotion, &J::SetAngularZMotion);
    FloatField(t, "linearLimit", &J::linearLimit, &J::SetLinearLimit);
    FloatField(t, "lowAngularXLimit", &J::lowAngularXLimit, &J::SetLowAngularXLimit);
    FloatField(t, "highAngularXLimit", &J::highAngularXLimit, &J::SetHighAngularXLimit);
    FloatField(t, "angularYLimit", &J::angularYLimit, &J::SetAngularYLimit);
    FloatField(t, "angularZLimit", &J::angularZLimit, &J::SetAngularZLimit);
    DriveFields(t, "xDrive", &J::xDrive, &J::SetXDrive);
    DriveFields(t, "yDrive", &J::yDrive, &J::SetYDrive);
    DriveFields(t, "zDrive", &J::zDrive, &J::SetZDrive);
    DriveFields(t, "angularXDrive", &J::angularXDrive, &J::SetAngularXDrive);
    DriveFields(t, "angularYZDrive", &J::angularYZDrive, &J::SetAngularYZDrive);
    t.template Property<bool>(
        "enableCollision", [](const J& j) { return j.enableCollision(); },
        [](J& j, bool v) { j.SetEnableCollision(v); });
});

}  // namespace

}  // namespace quill
