/*
 * Turns raycast wheels into impulses on their body. Step casts a ray for each enabled wheel,
 * applies suspension and motor impulses at once and queues a Contact for each wheel that touches
 * ground. It then solves side grip and braking for all contacts together, since they push the same
 * body, and reads spin and slip from the result. ComputeSprungMasses supplies the weight share
 * that preloads each suspension. WorldPose builds the drawn pose from the stored extension and
 * spin. contacts_ is scratch space, cleared on each Step.
 */
#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderLookup.h"
#include "engine/physics/RayFilter.h"

namespace quill {
namespace {

constexpr float kWheelDegToRad = 0.01745329252f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kMaxSpinExcess = 300.0f;  // rad/s
constexpr float kSpinCatchUp = 10.0f;     // 1/s, how fast a spinning tyre regains rolling speed
constexpr float kStickSpeed = 0.1f;       // m/s: a braked tyre slower than this is at rest
constexpr float kStickSlip = 0.05f;       // m: an anchored tyre pulled further has slipped
constexpr float kStickRate = 0.2f;        // share of an anchor's error taken back per step

// Expects a slip of zero or more; callers pass absolute values. On the default forward curve a
// slip of 0.6 is halfway from 0.4 to 0.8, so t is 0.5 and the result 0.75.
float Grip(const WheelFrictionCurve& c, float slip) {
    float value;
    if (slip <= c.extremumSlip) {
        value = c.extremumValue;
    } else if (slip >= c.asymptoteSlip || c.asymptoteSlip <= c.extremumSlip) {
        // Also taken when the asymptote does not lie beyond the extremum, which keeps the division
        // below from a zero or negative span.
        value = c.asymptoteValue;
    } else {
        const float t = (slip - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
        value = c.extremumValue + (c.asymptoteValue - c.extremumValue) * t;
    }
    // Not below zero, because the result bounds symmetric clamps whose low end must not pass the
    // high end.
    return std::max(0.0f, value * c.stiffness);
}

btTransform BodyPose(const BodyRecord& body) {
    // Bullet puts a body's origin at its centre of mass. Shifting by -com gives the frame in which
    // wheel positions are stated.
    return body.rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -body.com);
}

float WheelInertia(const WheelDesc& d) {
    // A solid disc: the default 20 kg at 0.5 m gives 2.5 kg m^2. The floor keeps divisions by it
    // finite for tiny wheels.
    return std::max(0.5f * d.mass * d.radius * d.radius, 1e-3f);
}

}  // namespace

// Splits the mass over the enabled wheels so that the shares add up to it and balance about the
// centre of mass. With 1200 kg, two wheels 1 m ahead and two 2 m behind, even left and right, each
// front wheel gets 400 kg and each rear one 200.
void WheelSolver::ComputeSprungMasses(BodyRecord& body) {
    body.sprungMassesDirty = false;
    std::vector<WheelRecord*> wheels;
    for (WheelRecord* w : body.wheels) {
        if (w->desc.enabled) w->sprungMass = 0;
        if (w->desc.enabled) wheels.push_back(w);
    }
    for (WheelRecord* w : body.wheels) {
        if (!w->desc.enabled) w->sprungMass = 0;
    }
    const float mass = body.desc.mass;
    const std::size_t n = wheels.size();
    if (n == 0) return;
    // Minimum-norm masses m = A^T (A A^T)^-1 b with rows [1, x_i, z_i] and b = [M, 0, 0];
    // rows that carry no information (all wheels on one line) are dropped.
    std::vector<float> x(n), z(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Measured from the centre of mass, which is why the wanted moments in b are zero.
        x[i] = wheels[i]->desc.position.x - body.com.x();
        z[i] = wheels[i]->desc.position.z - body.com.z();
    }
    auto solve = [&](bool useX, bool useZ, std::vector<float>& out) -> bool {
        std::vector<const std::vector<float>*> rows;
        if (useX) rows.push_back(&x);
        if (useZ) rows.push_back(&z);
        const int k = int(rows.size()) + 1;
        double a[3][3] = {};
        auto row = [&](int r, std::size_t i) { return r == 0 ? 1.0 : double((*rows[r - 1])[i]); };
        for (int r = 0; r < k; ++r) {
            for (int c = 0; c < k; ++c) {
                for (std::size_t i = 0; i < n; ++i) a[r][c] += row(r, i) * row(c, i);
            }
        }
        // Solve a * lambda = [M, 0, 0] by Gauss-Jordan.
        double b[3] = {mass, 0, 0};
        for (int p = 0; p < k; ++p) {
            int best = p;
            for (int r = p + 1; r < k; ++r) {
                if (std::fabs(a[r][p]) > std::fabs(a[best][p])) best = r;
            }
            // No usable pivot means one row depends on the others, as when all wheels share the
            // same x; the caller then tries fewer rows.
            if (std::fabs(a[best][p]) < 1e-6 * (1.0 + std::fabs(a[0][0]))) return false;
            std::swap(a[p], a[best]);
            std::swap(b[p], b[best]);
            for (int r = 0; r < k; ++r) {
                if (r == p) continue;
                const double f = a[r][p] / a[p][p];
                for (int c = p; c < k; ++c) a[r][c] -= f * a[p][c];
                b[r] -= f * b[p];
            }
        }
        out.assign(n, 0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            double m = 0;
            // `a` is diagonal by now, so b[r] / a[r][r] is lambda, and the share is this wheel's
            // column of A times it.
            for (int r = 0; r < k; ++r) m += row(r, i) * b[r] / a[r][r];
            out[i] = float(m);
        }
        return true;
    };
    std::vector<float> m;
    // Two wheels at x = 0, as on a motorcycle, fail while x is in use and are split by z alone. A
    // single wheel fails all three and takes the whole mass.
    if (!solve(true, true, m) && !solve(true, false, m) && !solve(false, true, m)) {
        m.assign(n, mass / n);
    }
    // A centre of mass outside the wheels (a semi-trailer resting on its hitch) would need
    // negative shares: then every wheel takes an even share and the rest is left to whatever
    // else holds the body up.
    bool negative = false;
    for (float v : m) negative = negative || v < 0;
    for (std::size_t i = 0; i < n; ++i) wheels[i]->sprungMass = negative ? mass / n : m[i];
}

void WheelSolver::Step(BodyRecord& body, const Context& ctx) {
    // Shares are cached, so a change to mass, centre of mass or wheels counts only once this flag
    // is set.
    if (body.sprungMassesDirty) ComputeSprungMasses(body);
    btRigidBody& rb = *body.rb;
    const btTransform pose = BodyPose(body);
    const btVector3 up = pose.getBasis().getColumn(1);
    const btVector3 comPos = rb.getCenterOfMassPosition();
    const float g = ctx.gravity.length();
    const float dt = ctx.dt;
    // An exponential fades equally fast at any step length: at dt 0.02 about 82% is left after one
    // step.
    const float catchUp = std::exp(-kSpinCatchUp * dt);
    contacts_.clear();

    for (WheelRecord* w : body.wheels) {
        const WheelDesc& d = w->desc;
        if (!d.enabled) {
            w->grounded = false;
            w->anchored = false;
            continue;
        }
        const float inertia = WheelInertia(d);
        const btVector3 origin = pose * ToBt(d.position);
        // Reaches the bottom of the tyre at full extension: 0.3 + 0.5 = 0.8 m by default.
        const float length = d.suspensionDistance + d.radius;
        const btVector3 to = origin - up * length;
        RayFilter ray(origin, to, ctx.rayMask, false, &body);
        ctx.world->rayTest(origin, to, ray);
        if (!ray.hasHit()) {
            // In the air: the wheel spins freely under motor, brake and its own damping.
            w->grounded = false;
            w->anchored = false;
            w->extension = d.suspensionDistance;
            w->hit = WheelHit{};
            w->omega += d.motorTorque / inertia * dt;
            // Brake and damping take at most the spin that is left, so they stop the wheel but
            // never reverse it. With inertia 2.5, brake torque 250 and dt 0.02, `slow` is about 2
            // rad/s: a spin of 1.5 becomes 0, one of 10 about 8.
            const float slow =
                (d.brakeTorque + d.wheelDampingRate * std::fabs(w->omega)) / inertia * dt;
            w->omega =
                std::fabs(w->omega) <= slow ? 0.0f : w->omega - std::copysign(slow, w->omega);
            w->spinExcess = 0;
            w->spinAngle = std::fmod(w->spinAngle + w->omega * dt, kTwoPi);
            continue;
        }

        btVector3 normal = ray.m_hitNormalWorld.normalized();
        if (normal.dot(up) < 0) normal = -normal;
        // With the defaults, ground 0.65 m below the origin is at fraction 0.8125, which gives an
        // extension of 0.15. The clamp covers ground closer than the tyre radius.
        const float extension =
            std::clamp(ray.m_closestHitFraction * length - d.radius, 0.0f, d.suspensionDistance);
        w->grounded = true;
        w->extension = extension;

        btRigidBody* groundBody =
            const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
        // Only dynamic ground is pushed back. Kinematic ground takes no impulse, but its velocity
        // still counts through groundBody.
        btRigidBody* pushed =
            groundBody && !groundBody->isStaticOrKinematicObject() ? groundBody : nullptr;
        auto groundVelocityAt = [&](const btVector3& p) {
            return groundBody ? groundBody->getVelocityInLocalPoint(
                                    p - groundBody->getCenterOfMassPosition())
                              : btVector3(0, 0, 0);
        };

        // Suspension: preloaded by the wheel's share of the weight, so at rest it sits at the
        // target position whatever the spring.
        const float rest = d.targetPosition * d.suspensionDistance;
        // Turns speed along the normal into speed along the suspension; the floor limits the
        // factor to 10 on steep ground.
        const float cosine = std::max(normal.dot(up), 0.1f);
        const btVector3 originVelocity =
            rb.getVelocityInLocalPoint(origin - comPos) - groundVelocityAt(origin);
        const float compressionRate = -originVelocity.dot(normal) / cosine;
        // The suspension can push but not pull, hence the zero. A share of 300 kg at g = 9.81
        // gives 2943 N at rest, and 0.05 m more compression adds 1750 N with the default spring.
        const float load = std::max(
            0.0f, w->sprungMass * g + d.spring * (rest - extension) + d.damper * compressionRate);
        // Placed by the rest length, not the current extension, so suspension travel does not
        // change the lever arm.
        const btVector3 app = origin - up * (rest + d.radius - d.forceAppPointDistance);
        const btVector3 rel = app - comPos;
        const btVector3 lift = normal * (load * dt);
        rb.applyImpulse(lift, rel);
        if (pushed) pushed->applyImpulse(-lift, app - pushed->getCenterOfMassPosition());

        // Tyre frame on the ground plane.
        const float steer = d.steerAngle * kWheelDegToRad;
        const btVector3 heading =
            steer == 0 ? pose.getBasis().getColumn(2)
                       : pose.getBasis() * btVector3(std::sin(steer), 0, std::cos(steer));
        btVector3 forward = heading - normal * heading.dot(normal);
        // A heading almost parallel to the normal leaves too little in the ground plane to
        // normalise.
        if (forward.length2() < 1e-8f) forward = pose.getBasis().getColumn(2);
        forward.normalize();
        const btVector3 side = normal.cross(forward).normalized();

        const btVector3 groundVelocity = groundVelocityAt(app);
        // Includes this wheel's lift and the impulses of wheels handled before it, so the order of
        // body.wheels affects the result.
        const btVector3 v = rb.getVelocityInLocalPoint(rel) - groundVelocity;
        const float vForward = v.dot(forward);
        const float vSide = v.dot(side);
        const float speedRef = std::max(std::fabs(vForward), 1.0f);
        const float sideSlip = std::atan2(vSide, speedRef);
        // Uses the spin from the previous step, as the new one is known only after the solve.
        const float forwardSlipBefore = (w->omega * d.radius - vForward) / speedRef;
        const float sideGrip = Grip(d.sidewaysFriction, std::fabs(sideSlip));
        const float forwardGrip = Grip(d.forwardFriction, std::fabs(forwardSlipBefore));

        // Motor, capped by what the tyre can pass on; the rest spins the wheel up.
        const float traction = forwardGrip * load;
        // A torque of 1000 on a 0.5 m wheel asks for 2000 N. If traction is 1500 the body gets
        // 1500, and 1000 - 750 = 250 N m is left to spin the wheel.
        const float drive = std::clamp(d.motorTorque / d.radius, -traction, traction);
        if (drive != 0) rb.applyImpulse(forward * (drive * dt), rel);
        const float excessTorque = d.motorTorque - drive * d.radius;
        if (excessTorque != 0) {
            w->spinExcess = std::clamp(w->spinExcess + excessTorque / inertia * dt, -kMaxSpinExcess,
                                       kMaxSpinExcess);
        } else {
            w->spinExcess *= catchUp;
        }

        // Damping works as a brake that grows with spin, so a coasting wheel slows down, while one
        // with no spin and no brake gets a forward limit of zero.
        const float brakeTorque = d.brakeTorque + d.wheelDampingRate * std::fabs(w->omega);
        const float brakeForce = brakeTorque / d.radius;
        Contact c;
        c.wheel = w;
        c.ground = pushed;
        c.rel = rel;
        c.groundVelocity = groundVelocity;
        c.forward = forward;
        c.side = side;
        // Each row stores how a unit impulse along its axis changes the body's velocity. Its mass
        // is the impulse that changes the contact's speed along that axis by 1 m/s, or zero if the
        // body cannot move that way.
        for (Row* row : {&c.sideRow, &c.forwardRow}) {
            row->axis = row == &c.sideRow ? side : forward;
            row->arm = rel.cross(row->axis);
            // As btRigidBody::applyImpulse moves the body, freezes included.
            const btVector3 push = row->axis * rb.getLinearFactor();
            row->linear = push * rb.getInvMass();
            row->angular =
                (rb.getInvInertiaTensorWorld() * rel.cross(push)) * rb.getAngularFactor();
            row->groundSpeed = groundVelocity.dot(row->axis);
            row->bias = 0;
            const float inv = row->axis.dot(row->linear) + row->arm.dot(row->angular);
            row->mass = inv > 0 ? 1.0f / inv : 0.0f;
        }
        // Limits are force times dt, the same unit as the impulses the solver adds up.
        c.sideLimit = sideGrip * load * dt;
        c.forwardLimit = std::min(brakeForce, traction) * dt;
        c.tyreLimitsBrake = traction < brakeForce;
        c.sideImpulse = 0;
        c.forwardImpulse = 0;
        c.load = load;

        // Braked, not driven, at rest on ground that cannot move: hold the point it stopped on.
        const ColliderRecord* groundCollider = LookupCollider(ray.m_collisionObject, ray.child);
        // Kinematic ground is left out because it may move, while the anchor is a fixed world
        // point.
        const bool fixedGround = !groundBody || groundBody->isStaticObject();
        const bool holding =
            fixedGround && groundCollider && drive == 0 && d.brakeTorque > 0 && c.forwardLimit > 0;
        // Losing a condition or reaching another collider drops the anchor; a new one can be taken
        // on a later step, once the tyre is slow enough.
        if (!holding || (w->anchored && w->anchorCollider != groundCollider->id)) {
            w->anchored = false;
        } else if (!w->anchored && std::hypot(vForward, vSide) < kStickSpeed) {
            w->anchored = true;
            w->anchorCollider = groundCollider->id;
            w->anchor = FromBt(app);
        }
        if (w->anchored) {
            btVector3 error = app - ToBt(w->anchor);
            // Only drift in the ground plane counts; movement along the normal belongs to the
            // suspension.
            error -= normal * error.dot(normal);
            if (error.length() > kStickSlip) {
                w->anchor = FromBt(app);  // slipped: hold from here
            } else {
                // The bias asks for a return speed: an error of 0.02 m at dt 0.02 gives 0.2 m/s
                // towards the anchor. The limits above still cap the impulse used for it.
                c.sideRow.bias = kStickRate * error.dot(side) / dt;
                c.forwardRow.bias = kStickRate * error.dot(forward) / dt;
            }
        }
        contacts_.push_back(c);

        w->hit.point = FromBt(ray.m_hitPointWorld);
        w->hit.normal = FromBt(normal);
        w->hit.forwardDir = FromBt(forward);
        w->hit.sidewaysDir = FromBt(side);
        w->hit.force = load;
        w->hit.sidewaysSlip = sideSlip;
        w->hit.collider = groundCollider ? groundCollider->id : kNoId;
        const ObjectTag* groundTag = TagOf(ray.m_collisionObject);
        w->hit.body =
            groundTag && groundTag->body && !groundTag->collider ? groundTag->body->id : kNoId;
    }

    if (!contacts_.empty()) {
        // Solve against the velocity the step is about to add (gravity, pending forces), so a
        // braked vehicle holds on a slope instead of creeping by one step of gravity each step.
        const btVector3 pendingLinear =
            (rb.getGravity() + rb.getTotalForce() * rb.getInvMass()) * dt;
        const btVector3 pendingAngular = rb.getInvInertiaTensorWorld() * rb.getTotalTorque() * dt;
        btVector3 v = rb.getLinearVelocity() + pendingLinear * rb.getLinearFactor();
        btVector3 w = rb.getAngularVelocity() + pendingAngular * rb.getAngularFactor();
        // Clamps the running total, not the single change, so a later pass can take back part of
        // an earlier impulse. With a limit of 10 and 8 used, a wish for 5 more adds 2.
        auto solve = [&](const Row& row, float& accumulated, float limit) {
            const float speed = v.dot(row.axis) + w.dot(row.arm) - row.groundSpeed + row.bias;
            const float total = std::clamp(accumulated - speed * row.mass, -limit, limit);
            const float delta = total - accumulated;
            v += row.linear * delta;
            w += row.angular * delta;
            accumulated = total;
        };
        // Each row changes v and w for the next one, so several passes are needed for the wheels
        // to agree.
        for (int pass = 0; pass < ctx.iterations; ++pass) {
            for (Contact& c : contacts_) {
                solve(c.sideRow, c.sideImpulse, c.sideLimit);
                if (c.forwardLimit > 0) solve(c.forwardRow, c.forwardImpulse, c.forwardLimit);
            }
        }
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        for (Contact& c : contacts_) {
            if (c.ground) {
                c.ground->applyImpulse(-(c.side * c.sideImpulse + c.forward * c.forwardImpulse),
                                       comPos + c.rel - c.ground->getCenterOfMassPosition());
            }
            // From here `w` is the wheel record and hides the angular velocity above.
            WheelRecord& w = *c.wheel;
            const WheelDesc& d = w.desc;
            const float vForward =
                (rb.getVelocityInLocalPoint(c.rel) - c.groundVelocity).dot(c.forward);
            // Locked: the brake is stronger than the grip, the grip is used up and the tyre still
            // slides. At 10 m/s forwards the slip below is then -1.
            const bool locked = c.tyreLimitsBrake && c.forwardLimit > 0 &&
                                std::fabs(c.forwardImpulse) >= c.forwardLimit * 0.999f &&
                                std::fabs(vForward) > 0.05f;
            if (locked) {
                w.omega = 0;
                w.spinExcess = 0;
            } else {
                // 10 m/s on a 0.5 m wheel is 20 rad/s; a spinExcess of 5 makes it 25, a slip of
                // 0.25.
                w.omega = vForward / d.radius + w.spinExcess;
            }
            w.hit.forwardSlip =
                (w.omega * d.radius - vForward) / std::max(std::fabs(vForward), 1.0f);
            w.spinAngle = std::fmod(w.spinAngle + w.omega * dt, kTwoPi);
        }
        // Spin and slip above were read with the step's pending velocity still in.
        rb.setLinearVelocity(rb.getLinearVelocity() - pendingLinear * rb.getLinearFactor());
        // Left in, the pending part would be counted twice, as the step still adds it.
        rb.setAngularVelocity(rb.getAngularVelocity() - pendingAngular * rb.getAngularFactor());
    }
}

void WheelSolver::WorldPose(const WheelRecord& wheel, btVector3& position, btQuaternion& rotation) {
    const BodyRecord& body = *wheel.body;
    const btTransform pose = BodyPose(body);
    const btVector3 up = pose.getBasis().getColumn(1);
    // A wheel in the air or disabled hangs at full length, whatever extension was last stored.
    const float extension = wheel.grounded ? wheel.extension : wheel.desc.suspensionDistance;
    position = pose * ToBt(wheel.desc.position) - up * extension;
    const btQuaternion steer(btVector3(0, 1, 0), wheel.desc.steerAngle * kWheelDegToRad);
    const btQuaternion spin(btVector3(1, 0, 0), wheel.spinAngle);
    // Applied from the right: spin about the axle, then steer, then the body's turn. Swapping spin
    // and steer would make the steering axis roll with the wheel.
    rotation = pose.getRotation() * steer * spin;
}

}  // namespace quill
