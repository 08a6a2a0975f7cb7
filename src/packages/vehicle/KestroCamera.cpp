/*
 * Each frame, after the other objects have moved, the camera takes up a changed player vehicle and
 * then works out one pose for the current mode from the target's position and heading. Place
 * chooses the pose and Put writes it, remembering the position so that wheel mode can tell a move
 * made elsewhere from its own. Changes of target or mode clear `placed_`, which makes the next
 * placement snap to the heading instead of easing towards it. Third person can also lengthen its
 * distance by the rig's rear reach and then shorten it again where a wall is in the way.
 */
#include "packages/vehicle/KestroCamera.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "packages/vehicle/KestroPlayerVehicle.h"
#include "packages/vehicle/KestroWheelCamera.h"

namespace quill {

namespace {
// ChangeCamera uses the numeric value of the current mode as an index into this table, so the
// entries must stay in the order of the Mode enum.
constexpr KestroCamera::Mode kCycle[] = {KestroCamera::Mode::ThirdPerson, KestroCamera::Mode::Wheel,
                                         KestroCamera::Mode::Top, KestroCamera::Mode::Orbit};
constexpr int kModes = int(std::size(kCycle));

// Shortest decimal form, as the log lines show numbers.
std::string FormatNumber(float v) {
    // std::to_chars writes no terminating zero, so the string is built from the range it returns.
    // 6 becomes "6" and 6.5 becomes "6.5".
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

KestroCamera* KestroCamera::Current() {
    for (KestroCamera* c : FindObjectsOfType<KestroCamera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void KestroCamera::Awake() {
    // A target given by content wins over vehicles that arrived before the camera.
    if (target.get()) {
        // The serial is read after Set, so FollowPlayerVehicle does not take this camera's own
        // change for a new vehicle.
        KestroPlayerVehicle::Set(target.get());
        seenSerial_ = KestroPlayerVehicle::serial();
    }
}

void KestroCamera::SetTarget(GameObject* newTarget) {
    // A null target leaves the player's vehicle as it is. Its serial still counts as seen, so that
    // vehicle is not taken straight back, and Place leaves the camera where it stands.
    target = newTarget;
    if (newTarget) KestroPlayerVehicle::Set(newTarget);
    seenSerial_ = KestroPlayerVehicle::serial();
    placed_ = false;
}

void KestroCamera::FollowPlayerVehicle() {
    // With `autoTarget` off the serial is not recorded, so switching it on later still picks up a
    // vehicle that changed in the meantime.
    if (!autoTarget || KestroPlayerVehicle::serial() == seenSerial_) return;
    seenSerial_ = KestroPlayerVehicle::serial();
    // When there is no player vehicle any more, the old target is kept. The same vehicle announced
    // again does not clear `placed_`, so the smoothing goes on without a jump.
    if (GameObject* v = KestroPlayerVehicle::Get()) {
        if (v != target.get()) placed_ = false;
        target = v;
    }
}

KestroWheelCamera* KestroCamera::wheelCamera() const {
    GameObject* t = target.get();
    return t ? t->GetComponentInChildren<KestroWheelCamera>() : nullptr;
}

bool KestroCamera::IsModeInUse(Mode mode) const {
    switch (mode) {
        case Mode::ThirdPerson:
            return true;
        case Mode::Wheel:
            return useWheelCamera && wheelCamera();
        case Mode::Top:
            return useTopCamera;
        case Mode::Orbit:
            return useOrbitCamera;
    }
    // Reached only by a value outside the enum, which then counts as not in use.
    return false;
}

void KestroCamera::ChangeCamera() {
    // The target must be current before the search, because whether Wheel is in use depends on the
    // target having a wheel camera.
    FollowPlayerVehicle();
    int i = int(cameraMode);
    // The last step comes back to the current mode, and ThirdPerson is always in use, so the
    // search ends with a mode. From Wheel (1) with Top and Orbit off, steps 1 and 2 are skipped
    // and step 3 gives (1 + 3) % 4 = 0, ThirdPerson. If ThirdPerson is the only mode in use, it is
    // set again and its event runs again.
    for (int step = 1; step <= kModes; ++step) {
        const int next = (i + step) % kModes;
        if (!IsModeInUse(kCycle[next])) continue;
        SetMode(kCycle[next]);
        if (kCycle[next] == Mode::ThirdPerson) {
            ApplyThirdPersonTrailerFraming(trailerCoupled && trailerCoupled(), false);
            onCycleToThirdPerson.Invoke();
        }
        return;
    }
}

// Clearing `hasWritten_` keeps a move made before the switch from being stored as a wheel offset.
// Wheel mode therefore starts exactly on the wheel camera.
void KestroCamera::SetMode(Mode mode) {
    cameraMode = mode;
    wheelOffset_ = Vector3::zero();
    hasWritten_ = false;
    placed_ = false;
}

void KestroCamera::SetThirdPersonFraming(float newDistance, float newHeight) {
    // The override is held apart from the inspector's `distance` and `height`, so dropping the
    // flag is enough to return to them, with any edits made meanwhile.
    framed_ = true;
    distance_ = newDistance;
    height_ = newHeight;
}

void KestroCamera::ResetToDefaultFraming() {
    framed_ = false;
}

void KestroCamera::ApplyThirdPersonTrailerFraming(bool coupled, bool log) {
    if (coupled) {
        SetThirdPersonFraming(kTrailerDistance, kTrailerHeight);
    } else {
        ResetToDefaultFraming();
        // With the inspector distance at 6 the line reads "Default  6".
        if (log) Debug::Log("Default  " + FormatNumber(defaultDistance()));
    }
}

void KestroCamera::ApplyTrailerFraming() {
    const bool coupled = trailerCoupled && trailerCoupled();
    switch (cameraMode) {
        case Mode::ThirdPerson:
            ApplyThirdPersonTrailerFraming(coupled, true);
            break;
        case Mode::Wheel: {
            KestroWheelCamera* wheel = wheelCamera();
            if (!wheel) break;
            Transform* w = wheel->transform();
            if (coupled) Debug::Log("Wheel Cam");
            // The wheel mode keeps a move from outside as its offset from the wheel camera.
            Transform* place = coupled && w->childCount() > 0 ? w->GetChild(0) : w;
            // The offset is in the wheel camera's own space, so the view keeps its place in the
            // cab as the vehicle moves and turns. For the wheel camera itself it comes out as
            // zero.
            wheelOffset_ = w->InverseTransformPoint(place->position());
            // Going through Put records the new position as the camera's own, so the next Place
            // does not read this jump as a move from outside.
            Put(place->position(), w->rotation());
            break;
        }
        case Mode::Top:
        case Mode::Orbit:
            break;
    }
}

void KestroCamera::ResetCamera() {
    FollowPlayerVehicle();
    Place(true);
}

void KestroCamera::Orbit(float yawDegrees, float pitchDegrees) {
    // The yaw wraps, so 350 plus a drag of 20 gives 10. The pitch stops at 85, short of straight
    // down, where the view direction would line up with the up axis and leave the roll undefined.
    orbitYaw = Mathf::Repeat(orbitYaw + yawDegrees, 360);
    orbitPitch = Mathf::Clamp(orbitPitch + pitchDegrees, -10.0f, 85.0f);
}

void KestroCamera::LateUpdate() {
    FollowPlayerVehicle();
    Place(!placed_);
}

float KestroCamera::Heading(const Transform* t) {
    // Yaw 0 looks along +z, hence atan2(x, z): a forward of (1, 0, 0) gives 90 degrees. When the
    // target points almost straight up or down, the flat part is too short to give a direction and
    // the Euler yaw is used.
    const Vector3 f = t->forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return t->eulerAngles().y;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

void KestroCamera::Put(const Vector3& position, const Quaternion& rotation) {
    transform()->SetPositionAndRotation(position, rotation);
    // The position is read back instead of copied from the argument, so rounding inside the
    // transform cannot later look like a move from outside.
    written_ = transform()->position();
    hasWritten_ = true;
}

float KestroCamera::RigRear(const GameObject* go, float yaw) {
    const Vector3 pivot = go->transform()->position();
    const Vector3 behind = Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, -1};
    const std::uint64_t version = World::Get().activeTreeVersion();
    // Collecting the renderers walks the whole hierarchy, so the list is kept until the target or
    // the active tree changes. The remembered index belongs to the old list and is reset with it.
    if (rigRenderersOf_ != go->GetInstanceID() || rigRenderersVersion_ != version) {
        rigRenderers_.clear();
        for (const Renderer* r : go->GetComponentsInChildren<Renderer>()) {
            // Renderers of other kinds get a null filter, so they skip the quick bound below and
            // are measured whenever they are enabled.
            const auto* mesh = dynamic_cast<const MeshRenderer*>(r);
            rigRenderers_.push_back({r, mesh ? mesh->GetComponent<MeshFilter>() : nullptr});
        }
        rigRenderersOf_ = go->GetInstanceID();
        rigRenderersVersion_ = version;
        rigRearmost_ = 0;
    }
    auto reach = [&](const Renderer* r) {
        // An axis-aligned box reaches as far as its centre plus its half-sizes weighted by the
        // direction. Height drops out because `behind` is horizontal. At yaw 0, a centre 2 behind
        // the pivot with a half-length of 1.5 reaches 3.5.
        const Bounds b = r->bounds();
        return Vector3::Dot(b.center - pivot, behind) + std::fabs(b.extents.x * behind.x) +
               std::fabs(b.extents.z * behind.z);
    };
    // The largest reach, as every renderer's bounds give it. The one that reached furthest
    // last frame goes first; then a mesh whose box cannot come within a generous rounding
    // margin of the best so far is passed over unmeasured (the box of its turned corners is
    // never wider than the centre moved plus the turned half-sizes), so the answer is the one
    // measuring them all gives.
    float rear = 0;
    // The result starts at zero, so a rig drawn wholly in front of its origin adds no distance.
    if (rigRearmost_ < rigRenderers_.size() && rigRenderers_[rigRearmost_].renderer->enabled())
        rear = std::max(rear, reach(rigRenderers_[rigRearmost_].renderer));
    for (std::size_t i = 0; i < rigRenderers_.size(); ++i) {
        const RigPart& part = rigRenderers_[i];
        if (i == rigRearmost_ || !part.renderer->enabled()) continue;
        if (part.filter && part.filter->mesh) {
            const Matrix4x4 m = part.renderer->transform()->localToWorldMatrix();
            const Bounds& local = part.filter->mesh->bounds;
            const Vector3 centre = m.MultiplyPoint3x4(local.center);
            const Vector3 e = local.extents;
            // The matrix is stored by columns, so 0, 4, 8 make world x and 2, 6, 10 make world z.
            // Absolute values find the widest corner: half-sizes (1, 1, 4) turned 90 degrees about
            // y give ex = 4 and ez = 1.
            const float ex =
                std::fabs(m.m[0] * e.x) + std::fabs(m.m[4] * e.y) + std::fabs(m.m[8] * e.z);
            const float ez =
                std::fabs(m.m[2] * e.x) + std::fabs(m.m[6] * e.y) + std::fabs(m.m[10] * e.z);
            const float most = Vector3::Dot(centre - pivot, behind) + std::fabs(ex * behind.x) +
                               std::fabs(ez * behind.z);
            // Float rounding grows with the coordinates, so the margin does too: with part and
            // pivot near x = z = 1000 it is about 4, near the origin a few thousandths.
            const float margin = 1e-3f * (1 + std::fabs(centre.x) + std::fabs(centre.z) +
                                          std::fabs(pivot.x) + std::fabs(pivot.z) + ex + ez);
            if (most + margin < rear) continue;
        }
        const float r = reach(part.renderer);
        // Once the index has moved to an earlier part, the part measured first comes up again in
        // the loop. That is harmless, since its reach is already in `rear` and cannot exceed it.
        if (r > rear) {
            rear = r;
            rigRearmost_ = i;
        }
    }
    return rear;
}

Vector3 KestroCamera::Clear(const GameObject* go, const Vector3& from, const Vector3& to) {
    const Vector3 way = to - from;
    const float length = way.magnitude();
    // Too short a way gives no usable direction to divide out.
    if (length < 1e-3f) return to;
    const Vector3 dir = way / length;
    constexpr float kMargin = 0.3f;
    float start = 0;
    // A few casts: the target's own colliders and triggers are stepped over.
    for (int i = 0; i < 6 && start < length; ++i) {
        RaycastHit hit;
        // The first cast brings the world up to date; nothing moves before the next ones.
        Physics::QueryScope synced(Physics::queriesHitTriggers,
                                   i == 0 && Physics::autoSyncTransforms);
        if (!Physics::Raycast(from + dir * start, dir, hit, length - start)) return to;
        const Collider* c = Physics::ColliderOf(hit);
        const bool own = c && c->gameObject()->transform()->IsChildOf(go->transform());
        // Moving bodies (traffic, walkers) pass by; the camera does not jump for them.
        const Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
        // Only bodies driven by physics are passed over; a kinematic one stops the camera like a
        // wall.
        const bool passing = body && !body->isKinematic();
        if (c && !c->isTrigger() && !own && !passing)
            return from + dir * std::max(0.0f, start + hit.distance - kMargin);
        // Hit distances count from the start of their own cast, so they are summed. The extra 0.01
        // carries the next cast past the surface just skipped. When the casts run out, the wanted
        // place is used as it is.
        start += hit.distance + 0.01f;
    }
    return to;
}

void KestroCamera::Place(bool snap) {
    GameObject* go = target.get();
    if (!go) return;
    const Transform* t = go->transform();
    const Vector3 pivot = t->position();
    const float heading = Heading(t);
    if (snap || rotationDamping <= 0) {
        yaw_ = heading;
    } else {
        // Frame-rate independent easing towards the heading.
        const float k = 1 - std::exp(-rotationDamping * Time::deltaTime);
        // LerpAngle turns the short way, so 350 to 10 passes through 0. With a damping of 3 and a
        // 0.02 s frame, k is about 0.058, closing some 6% of the gap.
        yaw_ = Mathf::LerpAngle(yaw_, heading, k);
    }
    placed_ = true;

    // The fallback to third person changes only this copy. `cameraMode` stays Wheel, so the view
    // returns to the wheel as soon as the target has a wheel camera again.
    Mode mode = cameraMode;
    KestroWheelCamera* wheel = mode == Mode::Wheel ? wheelCamera() : nullptr;
    if (mode == Mode::Wheel && !wheel) mode = Mode::ThirdPerson;

    switch (mode) {
        case Mode::ThirdPerson: {
            // The rear is measured along the eased yaw, the line the camera really sits on. A
            // distance of 6 and a rig reaching 9 back put it 15 behind the pivot.
            const float back = currentDistance() + (frameWholeRig ? RigRear(go, yaw_) : 0.0f);
            Vector3 p = pivot + Quaternion::Euler(0, yaw_, 0) * Vector3{0, 0, -back} +
                        Vector3::up() * currentHeight();
            if (keepClear) p = Clear(go, pivot + Vector3::up() * lookAtHeight, p);
            const Vector3 look = pivot + Vector3::up() * lookAtHeight - p;
            // Clear can pull the camera right onto the point it looks at. LookRotation then has no
            // direction to work with, so the plain yaw is used.
            Put(p, look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look)
                                               : Quaternion::Euler(0, yaw_, 0));
            break;
        }
        case Mode::Wheel: {
            const Transform* w = wheel->transform();
            // Taken in: someone moved the camera since we last placed it.
            if (hasWritten_ && (transform()->position() - written_).sqrMagnitude() > 1e-10f)
                wheelOffset_ = w->InverseTransformPoint(transform()->position());
            Put(w->TransformPoint(wheelOffset_), w->rotation());
            break;
        }
        case Mode::Top:
            Put(pivot + Vector3::up() * topHeight, Quaternion::Euler(90, yaw_, 0));
            break;
        case Mode::Orbit: {
            const Vector3 centre = pivot + Vector3::up() * lookAtHeight;
            // `orbitYaw` is added to the eased heading, so the view turns with the vehicle. At a
            // pitch of 15 and a distance of 8 the camera sits about 2.1 above the centre and 7.7
            // away on the level.
            const Quaternion q = Quaternion::Euler(orbitPitch, yaw_ + orbitYaw, 0);
            const Vector3 p = centre + q * Vector3{0, 0, -orbitDistance};
            Put(p, Quaternion::LookRotation(centre - p));
            break;
        }
    }
}

namespace {
Registration<KestroCamera, Behaviour> cameraType("KestroCamera", [](auto& t) {
    t.Field("target", &KestroCamera::target);
    // The labels stand in the order of the Mode enum; a mode added there needs its label at the
    // same place here and its entry in `kCycle`.
    t.Field("cameraMode", &KestroCamera::cameraMode, {"ThirdPerson", "Wheel", "Top", "Orbit"});
    t.Field("autoTarget", &KestroCamera::autoTarget);
    t.Field("useWheelCamera", &KestroCamera::useWheelCamera);
    t.Field("useTopCamera", &KestroCamera::useTopCamera);
    t.Field("useOrbitCamera", &KestroCamera::useOrbitCamera);
    t.Field("frameWholeRig", &KestroCamera::frameWholeRig);
    t.Field("keepClear", &KestroCamera::keepClear);
    t.Field("distance", &KestroCamera::distance);
    t.Field("height", &KestroCamera::height);
    t.Field("lookAtHeight", &KestroCamera::lookAtHeight);
    t.Field("rotationDamping", &KestroCamera::rotationDamping);
    t.Field("topHeight", &KestroCamera::topHeight);
    t.Field("orbitDistance", &KestroCamera::orbitDistance);
    t.Field("orbitYaw", &KestroCamera::orbitYaw);
    t.Field("orbitPitch", &KestroCamera::orbitPitch);
    t.Field("onCycleToThirdPerson", &KestroCamera::onCycleToThirdPerson);
    t.template ReadOnly<float>("currentDistance",
                               [](const KestroCamera& c) { return c.currentDistance(); });
    t.template ReadOnly<float>("currentHeight",
                               [](const KestroCamera& c) { return c.currentHeight(); });
    t.Method("ChangeCamera", &KestroCamera::ChangeCamera);
    t.Method("ResetCamera", &KestroCamera::ResetCamera);
    t.Method("ResetToDefaultFraming", &KestroCamera::ResetToDefaultFraming);
    t.Method("SetThirdPersonFraming", &KestroCamera::SetThirdPersonFraming);
    t.Method("ApplyTrailerFraming", &KestroCamera::ApplyTrailerFraming);
    t.Method("Orbit", &KestroCamera::Orbit);
});
}  // namespace

}  // namespace quill
