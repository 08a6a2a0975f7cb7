// One physics step of our layer beside bare Bullet stepping the same bodies with the same
// shapes: a truck with a hitched trailer, and twenty traffic cars on raycast wheels. The bare
// side uses btRaycastVehicle; both drive the same way (speed held near 10 m/s by a
// proportional motor, a steady steer so they circle on the ground).
//
// Bare Bullet runs twice: with its stock vehicle raycaster, and with one that, like our wheels,
// skips the vehicle's own chassis and hits boxes by an exact slab test (Bullet's iterative ray
// is slower and centimetres off on a large ground box). The second pair measures what our
// bookkeeping adds on top of Bullet.
//
// The mission scenes match the heaviest mission's physics (TruckTransport): truck and trailer on
// ten wheels, traffic cars as kinematic bodies driven round their loops, each casting one
// look-ahead ray a step, sixteen walkers (capsules held at their height, moved by velocity),
// 39 static colliders, five static triggers and the autopilot's ray; with 14 cars as shipped and
// with 60. Bare Bullet does the same with its own objects, ghost objects for the triggers
// (their contact points read every step, as ours are) and plain ray tests.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayFilter.h"

namespace {

using quill::BodyId;
using quill::PhysicsWorld;
using quill::WheelId;

// Both sides advance by this same step, 50 to the simulated second, and the mission loops move
// their clock by it too.
constexpr float kStep = 0.02f;
constexpr float kGround = 500;  // wide enough for every circle driven here

// Sizes are full edge lengths and positions count from the vehicle's origin, not its centre of
// mass. Bullet's box shape wants half extents, so the bare side halves them.
struct BoxPart {
    btVector3 size, position;
};

// One entry makes two wheels, at x = -halfTrack and x = +halfTrack. The y and z give the mount
// point in the vehicle's own space, where the suspension starts.
struct Axle {
    float z, y, halfTrack;
    bool driven, steered;
};

// Both sides build from the same layout, so a change here keeps the pairs comparable. Car(),
// Truck() and Trailer() fill it by position, so a reordered or inserted field needs all three
// changed.
struct Layout {
    float mass;
    btVector3 com;
    std::vector<BoxPart> boxes;
    std::vector<Axle> axles;
    float radius, spring, damper, travel;
    // Height the origin starts at, chosen so the suspension begins at half travel. For the car,
    // 0.6 - 0.1 puts the mount at 0.5; less the 0.35 radius that leaves 0.15 of the 0.3 travel.
    float rideHeight;
};

Layout Car() {
    return {1500,
            {0, -0.3f, 0},
            {{{1.8f, 0.8f, 4.2f}, {0, 0, 0}}},
            {{1.3f, -0.1f, 0.8f, false, true}, {-1.3f, -0.1f, 0.8f, true, false}},
            0.35f,
            35000,
            4500,
            0.3f,
            0.6f};
}

// Two boxes, chassis and cab, and three axles: the front one steers and the rear two drive, so
// four of the six wheels get torque.
Layout Truck() {
    return {8000,
            {0, -0.2f, 0.3f},
            {{{2.4f, 1.2f, 6.0f}, {0, 0, 0}}, {{2.4f, 1.4f, 1.6f}, {0, 1.3f, 2.2f}}},
            {{2.0f, -0.3f, 1.05f, false, true},
             {-1.4f, -0.3f, 1.05f, true, false},
             {-2.4f, -0.3f, 1.05f, true, false}},
            0.5f,
            120000,
            12000,
            0.3f,
            0.95f};
}

// No axle is driven or steered: the trailer moves only as the hitch pulls it. Its mounts hang
// lower than the truck's, hence the greater ride height.
Layout Trailer() {
    return {6000,
            {0, -0.5f, 0},
            {{{2.4f, 1.6f, 8.0f}, {0, 0, 0}}},
            {{-2.5f, -1.7f, 1.05f, false, false}, {-3.6f, -1.7f, 1.05f, false, false}},
            0.5f,
            120000,
            12000,
            0.3f,
            2.35f};
}

// With the trailer at its starting height this point is at 2.35 - 0.8 = 1.55 above the ground,
// which is 0.6 above the truck's origin, level with the top of the truck's chassis box.
const btVector3 kKingpin(0, -0.8f, 3.6f);  // trailer space
// The trailer starts at z = -5.4, which puts the kingpin at -5.4 + 3.6 = -1.8 in truck space, so
// the hitch starts without any offset to correct.
const float kTrailerBack = 1.8f + 3.6f;    // trailer origin behind the truck's

// Full drive up to 9 m/s, falling in a straight line to zero at 10, then reversed down to
// -perWheelMax from 11 on. With a limit of 600, a speed of 9.5 gives 300 and 12 gives -600.
float Throttle(float speed, float perWheelMax) {
    return std::fmax(-perWheelMax, std::fmin(perWheelMax, perWheelMax * (10.0f - speed)));
}

// --- our layer ----------------------------------------------------------------------------

struct OurVehicle {
    BodyId body;
    std::vector<WheelId> wheels;
    // Runs parallel to wheels: entry i is a copy of the axle that wheel i sits on, so DriveOurs
    // can tell which wheels to drive and steer.
    std::vector<Axle> axleOf;
};

// Everything is given relative to the vehicle's origin, with the centre of mass passed separately.
// BareScene::Add has to shift each part instead, because a Bullet body's origin is its centre of
// mass.
OurVehicle BuildOurs(PhysicsWorld& world, const Layout& s, float x, float z) {
    quill::BodyDesc b;
    b.mass = s.mass;
    // The layout sets the centre of mass, so that it equals the one the bare side builds its body
    // around.
    b.autoCenterOfMass = false;
    b.centerOfMass = {s.com.x(), s.com.y(), s.com.z()};
    b.position = {x, s.rideHeight, z};
    OurVehicle v;
    v.body = world.CreateBody(b);
    for (const BoxPart& p : s.boxes) {
        quill::ColliderDesc c;
        c.size = {p.size.x(), p.size.y(), p.size.z()};
        c.position = {p.position.x(), p.position.y(), p.position.z()};
        world.CreateCollider(c, v.body);
    }
    for (const Axle& a : s.axles) {
        for (float side : {-1.0f, 1.0f}) {
            quill::WheelDesc w;
            w.position = {side * a.halfTrack, a.y, a.z};
            w.radius = s.radius;
            w.spring = s.spring;
            w.damper = s.damper;
            w.suspensionDistance = s.travel;
            // The two pushes belong together: they keep wheels and axleOf the same length and in
            // the same order.
            v.wheels.push_back(world.CreateWheel(v.body, w));
            v.axleOf.push_back(a);
        }
    }
    return v;
}

// Speed along the vehicle's own +z axis, taken as the dot product of velocity with the third
// column of the rotation matrix. Sideways sliding adds nothing and reversing gives a negative
// value.
float OurSpeed(PhysicsWorld& world, const OurVehicle& v) {
    const quill::Quaternion q = world.GetRotation(v.body);
    const btVector3 forward = btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)).getColumn(2);
    const quill::Vector3 vel = world.GetVelocity(v.body);
    return forward.dot(btVector3(vel.x, vel.y, vel.z));
}

// Reads the speed once, then writes torque and steer to each wheel, zero where the axle is not
// driven or steered. The torque is a limit per wheel, not shared out among the driven ones.
void DriveOurs(PhysicsWorld& world, const OurVehicle& v, float torque, float steer) {
    const float motor = Throttle(OurSpeed(world, v), torque);
    for (std::size_t i = 0; i < v.wheels.size(); ++i) {
        world.SetMotorTorque(v.wheels[i], v.axleOf[i].driven ? motor : 0.0f);
        world.SetSteerAngle(v.wheels[i], v.axleOf[i].steered ? steer : 0.0f);
    }
}

struct OurScene {
    PhysicsWorld world;
    // Parallel to torque, which holds each driver's limit per wheel. A vehicle left out of this
    // list, such as the trailer, still simulates but gets no motor or steer.
    std::vector<OurVehicle> drivers;
    std::vector<float> torque;
};

// No body is passed, so the box is a static collider. It is 2 high and centred at y = -1, which
// puts its top at y = 0, the level ride heights are measured from.
void AddOurGround(PhysicsWorld& world) {
    quill::ColliderDesc g;
    g.size = {kGround, 2, kGround};
    g.position = {0, -1, 0};
    world.CreateCollider(g);
}

std::unique_ptr<OurScene> OurTruckAndTrailer() {
    auto s = std::make_unique<OurScene>();
    AddOurGround(s->world);
    OurVehicle truck = BuildOurs(s->world, Truck(), 0, 0);
    OurVehicle trailer = BuildOurs(s->world, Trailer(), 0, -kTrailerBack);
    quill::JointDesc j;
    j.body = trailer.body;
    j.connectedBody = truck.body;
    // The anchor is in the space of j.body, so the trailer has to be the joint's body and the
    // truck the connected one.
    j.anchor = {kKingpin.x(), kKingpin.y(), kKingpin.z()};
    j.xMotion = j.yMotion = j.zMotion = quill::JointMotion::Locked;
    // The trailer may pitch 15 degrees either way and yaw freely behind the truck, but not roll
    // against it. The bare hitch sets the same limits in radians.
    j.angularXMotion = quill::JointMotion::Limited;
    j.lowAngularXLimit = -15;
    j.highAngularXLimit = 15;
    j.angularYMotion = quill::JointMotion::Free;
    j.angularZMotion = quill::JointMotion::Locked;
    s->world.CreateJoint(j);
    s->drivers = {truck};
    s->torque = {3000};
    return s;
}

// Cars start on a grid five wide, 80 apart. Car 7 gets column 2 and row 7 / 5 = 1, so x = 0 and z
// = -80; the integer division is what picks the row.
std::unique_ptr<OurScene> OurTraffic(int cars) {
    auto s = std::make_unique<OurScene>();
    AddOurGround(s->world);
    for (int i = 0; i < cars; ++i) {
        s->drivers.push_back(
            BuildOurs(s->world, Car(), (i % 5) * 80.0f - 160, (i / 5) * 80.0f - 160));
        s->torque.push_back(600);
    }
    return s;
}

void StepOurs(OurScene& s) {
    for (std::size_t i = 0; i < s.drivers.size(); ++i) {
        DriveOurs(s.world, s.drivers[i], s.torque[i], 5.6f);
    }
    s.world.Step(kStep);
}

// --- the heaviest mission's scene, on both sides ---------------------------------------------

constexpr int kWalkers = 16;
constexpr int kCityBlocks = 38;  // and the ground: 39 static colliders
constexpr int kTriggers = 5;
constexpr float kTruckCircle = 41;  // about the radius the truck and trailer drive at

// Radius is in metres, phase in radians and speed in metres a second along the circle.
struct Loop {
    float radius, phase, speed;
};
Loop TrafficLoop(int i) {
    return {60.0f + 7.0f * float(i % 8), 0.7f * float(i), 10.0f};
}
// Sixteen separate circles, from radius 5 for the first walker to 27.5 for the last, at walking
// pace.
Loop WalkerLoop(int i) {
    return {5.0f + 1.5f * float(i), 0.4f * float(i), 1.4f};
}
// Position and heading (yaw, radians) on a loop round the origin after `time` seconds.
btTransform OnLoop(const Loop& l, float time, float height) {
    // Speed over radius is the turning rate. A car on radius 60 at 10 m/s turns 1/6 radian a
    // second, so a lap takes about 37.7 seconds.
    const float a = l.phase + l.speed / l.radius * time;
    const btVector3 at(l.radius * std::cos(a), height, l.radius * std::sin(a));
    // Driving anticlockwise seen from above: heading along the tangent.
    const btVector3 tangent(-std::sin(a), 0, std::cos(a));
    // A yaw about +y turns +z into (sin yaw, 0, cos yaw), so atan2 of x over z lines the body's
    // forward axis up with the tangent. At a = 0 the tangent is +z and the yaw is 0.
    const float yaw = std::atan2(tangent.x(), tangent.z());
    return btTransform(btQuaternion(btVector3(0, 1, 0), yaw), at);
}
// The time derivative of OnLoop's position, so its angle formula must stay the same as there or
// walkers drift off their circles.
btVector3 LoopVelocity(const Loop& l, float time) {
    const float a = l.phase + l.speed / l.radius * time;
    return btVector3(-std::sin(a), 0, std::cos(a)) * l.speed;
}
// A ring of radius 150 round the origin, outside the widest traffic loop of 109. The centre height
// of 4 is half the block's 8, so blocks stand on the ground.
btVector3 CityBlock(int i) {
    const float a = 6.2831853f * float(i) / kCityBlocks;
    return btVector3(150 * std::cos(a), 4, 150 * std::sin(a));
}
// The ring is centred at x = 41 and passes through the origin, where the truck starts. Trigger 0
// lies on that start; trigger 1, at 72 degrees, lands near x = 28.3, z = 39.0.
btVector3 TriggerAt(int i) {
    const float a = 6.2831853f * float(i) / kTriggers;
    return btVector3(kTruckCircle - kTruckCircle * std::cos(a), 1.5f, kTruckCircle * std::sin(a));
}
// These three are full sizes: our colliders take them as they are, the Bullet shapes take half.
const btVector3 kCarSize(1.8f, 1.4f, 4.2f);
const btVector3 kBlockSize(20, 8, 20);
const btVector3 kTriggerSize(10, 3, 10);
constexpr float kLookAhead = 20;

struct OurMission {
    // The truck and trailer scene is built first, and everything else is then added to its world.
    std::unique_ptr<OurScene> drive = OurTruckAndTrailer();
    std::vector<BodyId> cars, walkers;
    float time = 0;
    // Rays that struck something since the scene was made, warm-up steps included.
    int hits = 0;
};

// Adds blocks, triggers, cars and walkers to the truck's world, with cars and walkers placed where
// their loops are at time 0. StepOurMission then carries on from there without a jump.
std::unique_ptr<OurMission> OurMissionScene(int cars) {
    auto m = std::make_unique<OurMission>();
    PhysicsWorld& w = m->drive->world;
    for (int i = 0; i < kCityBlocks; ++i) {
        quill::ColliderDesc c;
        c.size = {kBlockSize.x(), kBlockSize.y(), kBlockSize.z()};
        const btVector3 at = CityBlock(i);
        c.position = {at.x(), at.y(), at.z()};
        w.CreateCollider(c);
    }
    for (int i = 0; i < kTriggers; ++i) {
        quill::ColliderDesc c;
        c.size = {kTriggerSize.x(), kTriggerSize.y(), kTriggerSize.z()};
        const btVector3 at = TriggerAt(i);
        c.position = {at.x(), at.y(), at.z()};
        // A trigger reports what touches it without pushing back, so the truck drives through.
        c.isTrigger = true;
        w.CreateCollider(c);
    }
    for (int i = 0; i < cars; ++i) {
        quill::BodyDesc b;
        // Kinematic bodies follow the poses StepOurMission gives them and are not moved by forces
        // or contacts.
        b.isKinematic = true;
        const btTransform t = OnLoop(TrafficLoop(i), 0, 0.9f);
        b.position = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()};
        const btQuaternion q = t.getRotation();
        b.rotation = {q.x(), q.y(), q.z(), q.w()};
        const BodyId id = w.CreateBody(b);
        quill::ColliderDesc c;
        c.size = {kCarSize.x(), kCarSize.y(), kCarSize.z()};
        w.CreateCollider(c, id);
        m->cars.push_back(id);
    }
    for (int i = 0; i < kWalkers; ++i) {
        quill::BodyDesc b;
        b.mass = 70;
        // With gravity off and height and rotation frozen, the walkers stay upright at 1.2 while
        // their velocity carries them round.
        b.useGravity = false;
        b.constraints = quill::kFreezeRotation | quill::kFreezePositionY;
        const btTransform t = OnLoop(WalkerLoop(i), 0, 1.2f);
        b.position = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()};
        const BodyId id = w.CreateBody(b);
        quill::ColliderDesc c;
        c.shape = quill::ColliderShape::Capsule;
        c.radius = 0.3f;
        c.height = 1.8f;
        w.CreateCollider(c, id);
        m->walkers.push_back(id);
    }
    return m;
}

// Casts the rays and sets car poses and walker velocities before the world steps.
// BareMissionScene::Step keeps the same order and the same loop times, which is what lets the two
// hit counts be compared.
void StepOurMission(OurMission& m) {
    PhysicsWorld& w = m.drive->world;
    m.time += kStep;
    for (std::size_t i = 0; i < m.cars.size(); ++i) {
        const Loop l = TrafficLoop(int(i));
        // The clock has already moved on, so one step is taken off to get the pose the car has
        // now. The ray starts from there, and the pose for the new time is set afterwards.
        const btTransform now = OnLoop(l, m.time - kStep, 0.9f);
        const btVector3 ahead = now.getBasis().getColumn(2);
        // Half the car's length plus 0.1 is 2.2 ahead of its centre, so the ray starts just
        // outside the car's own box and does not hit it.
        const btVector3 from = now.getOrigin() + ahead * (kCarSize.z() * 0.5f + 0.1f);
        if (w.Raycast({from.x(), from.y(), from.z()}, {ahead.x(), ahead.y(), ahead.z()},
                      kLookAhead))
            ++m.hits;
        const btTransform next = OnLoop(l, m.time, 0.9f);
        const btQuaternion q = next.getRotation();
        w.MovePose(m.cars[i], {next.getOrigin().x(), next.getOrigin().y(), next.getOrigin().z()},
                   {q.x(), q.y(), q.z(), q.w()});
    }
    for (std::size_t i = 0; i < m.walkers.size(); ++i) {
        const btVector3 v = LoopVelocity(WalkerLoop(int(i)), m.time);
        // Set afresh each step, so a walker slowed or pushed aside by a contact goes back to its
        // loop speed.
        w.SetVelocity(m.walkers[i], {v.x(), v.y(), v.z()});
    }
    // OurTruckAndTrailer lists the truck as the sole driver, so index 0 is the truck.
    const OurVehicle& truck = m.drive->drivers[0];
    const quill::Vector3 p = w.GetPosition(truck.body);
    const quill::Quaternion q = w.GetRotation(truck.body);
    const btVector3 ahead = btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)).getColumn(2);
    if (w.Raycast({p.x, p.y + 1, p.z}, {ahead.x(), ahead.y(), ahead.z()}, kLookAhead)) ++m.hits;
    StepOurs(*m.drive);
}

// --- bare Bullet --------------------------------------------------------------------------

// btDefaultVehicleRaycaster, but with our exact box test and skipping the vehicle's own chassis
// (the stock one casts into it too, since the wheels hang from inside it).
class ExactBoxRaycaster : public btVehicleRaycaster {
public:
    explicit ExactBoxRaycaster(btCollisionWorld* world) : world_(world) {}
    // Keeps a bare pointer to one chassis, so each vehicle needs its own raycaster and the body
    // must outlive its use. Until this is called nothing is skipped.
    void SetChassis(const btCollisionObject* chassis) { chassis_ = chassis; }

    // btRaycastVehicle calls this for each wheel, from the mount to the end of its reach. A null
    // return means the wheel is in the air; otherwise the hit fraction tells how far the
    // suspension is compressed.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct SkipChassis : quill::RayFilter {
            const btCollisionObject* chassis;
            SkipChassis(const btVector3& a, const btVector3& b, const btCollisionObject* c)
                : RayFilter(a, b, ~0u, true, nullptr), chassis(c) {}
            // Our wheels skip triggers too; bare objects carry no tag saying so.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // Turning the chassis down here, at the broadphase, means its boxes are not tested
                // at all, so it cannot hide the ground behind it.
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return object != chassis && object->hasContactResponse() &&
                       RayFilter::needsCollision(proxy);
            }
        } ray(from, to, chassis_);
        world_->rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        // Upcast gives null for anything but a rigid body. A hit on a plain collision object, such
        // as a city block in the mission, therefore counts as no ground.
        const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btCollisionWorld* world_;
    const btCollisionObject* chassis_ = nullptr;
};

struct BareVehicle {
    // Bullet keeps raw pointers between these parts. Members are destroyed from the last to the
    // first, so the vehicle goes before its body, and the body before the shape and raycaster.
    std::unique_ptr<ExactBoxRaycaster> exactRaycaster;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<Axle> axleOf;
    // Offset from the layout's origin to the Bullet body's origin, needed wherever a point in
    // layout space meets the body's transform.
    btVector3 com;
};

struct BareScene {
    // Each of these parts is handed pointers to earlier ones, so the order of declaration is also
    // the order they must be built in.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btDefaultVehicleRaycaster stockRaycaster{&world};
    bool exactRays;
    // Half extents: the same 500 by 2 by 500 box as on our side, and the constructor puts its top
    // at y = 0.
    btBoxShape groundShape{btVector3(kGround / 2, 1, kGround / 2)};
    // btDefaultVehicleRaycaster only stands on rigid bodies, so the ground is a massless one.
    btRigidBody ground{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape)};
    std::vector<std::unique_ptr<BareVehicle>> vehicles;
    std::vector<BareVehicle*> drivers;
    std::vector<float> torque;
    std::unique_ptr<btGeneric6DofSpring2Constraint> hitch;

    explicit BareScene(bool exact) : exactRays(exact) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        world.addRigidBody(&ground);
    }
    // The world holds raw pointers and outlives the vehicles, which are declared after it, so
    // everything is taken out first. The hitch goes before the bodies it joins.
    ~BareScene() {
        if (hitch) world.removeConstraint(hitch.get());
        for (auto& v : vehicles) {
            world.removeAction(v->vehicle.get());
            world.removeRigidBody(v->body.get());
        }
        world.removeRigidBody(&ground);
    }

    // Shapes and wheels move by -com and the body by +com, so the parts end up where our side has
    // them. For the car, com.y = -0.3 puts the body at 0.3 and its box 0.3 above that. The
    // returned pointer stays valid as more vehicles are added, since the vector holds unique_ptrs.
    BareVehicle* Add(const Layout& s, float x, float z) {
        auto v = std::make_unique<BareVehicle>();
        v->com = s.com;
        // False leaves out the compound's own bounding tree, which has little to offer with one or
        // two children.
        v->shape = std::make_unique<btCompoundShape>(false);
        for (const BoxPart& p : s.boxes) {
            v->boxes.push_back(std::make_unique<btBoxShape>(p.size * 0.5f));
            v->shape->addChildShape(btTransform(btQuaternion::getIdentity(), p.position - s.com),
                                    v->boxes.back().get());
        }
        btVector3 inertia;
        // The inertia comes from the compound's extent, so all boxes must be in it by now.
        v->shape->calculateLocalInertia(s.mass, inertia);
        v->body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(s.mass, nullptr, v->shape.get(), inertia));
        v->body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(x, s.rideHeight, z) + s.com));
        // Keeps Bullet from putting the vehicle to sleep, which would make its steps cheaper and
        // spoil the timing.
        v->body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(v->body.get());

        btRaycastVehicle::btVehicleTuning tuning;
        const int wheels = int(s.axles.size()) * 2;
        // btRaycastVehicle multiplies its suspension force by the chassis mass, so spring and
        // damper are divided by it here. The car's 35000 / 1500 becomes about 23.3.
        tuning.m_suspensionStiffness = s.spring / s.mass;
        // Bullet has separate damping for compression and rebound; both get the layout's single
        // value.
        tuning.m_suspensionCompression = s.damper / s.mass;
        tuning.m_suspensionDamping = s.damper / s.mass;
        // Bullet takes this one in centimetres: 0.3 becomes 30.
        tuning.m_maxSuspensionTravelCm = s.travel * 100;
        tuning.m_frictionSlip = 1.0f;
        // High enough not to clip. One truck wheel carries 8000 / 6 * 9.81, about 13080 N, at
        // rest, which is more than Bullet's default limit of 6000.
        tuning.m_maxSuspensionForce = 1e7f;
        btVehicleRaycaster* raycaster = &stockRaycaster;
        if (exactRays) {
            v->exactRaycaster = std::make_unique<ExactBoxRaycaster>(&world);
            v->exactRaycaster->SetChassis(v->body.get());
            raycaster = v->exactRaycaster.get();
        }
        v->vehicle = std::make_unique<btRaycastVehicle>(tuning, v->body.get(), raycaster);
        // The axis numbers for right, up and forward: x, y and z, matching the layouts.
        v->vehicle->setCoordinateSystem(0, 1, 2);
        // Rest length that holds the sprung weight at half travel, as ours does.
        const float rest = 0.5f * s.travel + s.mass / wheels * 9.81f / s.spring;
        for (const Axle& a : s.axles) {
            for (float side : {-1.0f, 1.0f}) {
                const btVector3 at = btVector3(side * a.halfTrack, a.y, a.z) - s.com;
                v->vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest, s.radius,
                                     tuning, a.steered);
                // Bullet numbers wheels in the order they are added, so this entry's index is the
                // wheel's index in Step.
                v->axleOf.push_back(a);
            }
        }
        world.addAction(v->vehicle.get());
        vehicles.push_back(std::move(v));
        return vehicles.back().get();
    }

    void Step() {
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            BareVehicle& v = *drivers[i];
            // The vehicle worked this speed out in its last update, so before the first step it is
            // zero and the motor starts at full drive. It is negative when rolling backwards.
            const float speed = v.vehicle->getCurrentSpeedKmHour() / 3.6f;
            // Bullet wants a push at the ground rather than a torque, hence the division by the
            // wheel radius: the truck's 3000 at radius 0.5 is 6000 N a driven wheel.
            const float force =
                Throttle(speed, torque[i]) / v.vehicle->getWheelInfo(0).m_wheelsRadius;
            for (int w = 0; w < v.vehicle->getNumWheels(); ++w) {
                v.vehicle->applyEngineForce(v.axleOf[w].driven ? force : 0.0f, w);
                v.vehicle->setSteeringValue(v.axleOf[w].steered ? 5.6f * 0.0174533f : 0.0f, w);
            }
        }
        // With zero substeps Bullet advances once by exactly the time given, with no leftover time
        // carried over and no interpolation, so each call is one physics step.
        world.stepSimulation(kStep, 0, kStep);
    }
};

std::unique_ptr<BareScene> BareTruckAndTrailer(bool exactRays) {
    auto s = std::make_unique<BareScene>(exactRays);
    BareVehicle* truck = s->Add(Truck(), 0, 0);
    BareVehicle* trailer = s->Add(Trailer(), 0, -kTrailerBack);
    // The hinge point is first written relative to the trailer's centre of mass, here (0, -0.3,
    // 3.6). It then goes through the world at (0, 1.55, -1.8) into the truck's frame as (0, 0.8,
    // -2.1), so both frames coincide at the start.
    const btTransform inTrailer(btQuaternion::getIdentity(), kKingpin - trailer->com);
    const btTransform world = trailer->body->getWorldTransform() * inTrailer;
    const btTransform inTruck = truck->body->getWorldTransform().inverse() * world;
    s->hitch = std::make_unique<btGeneric6DofSpring2Constraint>(*truck->body, *trailer->body,
                                                                inTruck, inTrailer, RO_XZY);
    // Equal lower and upper limits lock an axis; here the three linear ones.
    for (int i = 0; i < 3; ++i) s->hitch->setLimit(i, 0, 0);
    s->hitch->setLimit(3, -15 * 0.0174533f, 15 * 0.0174533f);
    // A lower limit above the upper one leaves the axis free, so the trailer can swing in yaw.
    s->hitch->setLimit(4, 1, -1);
    s->hitch->setLimit(5, 0, 0);
    // True turns off collisions between the two linked bodies, whose boxes come close at the
    // hitch.
    s->world.addConstraint(s->hitch.get(), true);
    s->drivers = {truck};
    s->torque = {3000};
    return s;
}

// Same grid and torque limit as OurTraffic; the two have to be changed together.
std::unique_ptr<BareScene> BareTraffic(int cars, bool exactRays) {
    auto s = std::make_unique<BareScene>(exactRays);
    for (int i = 0; i < cars; ++i) {
        s->drivers.push_back(s->Add(Car(), (i % 5) * 80.0f - 160, (i / 5) * 80.0f - 160));
        s->torque.push_back(600);
    }
    return s;
}

struct BareMissionScene {
    std::unique_ptr<BareScene> drive = BareTruckAndTrailer(true);
    btBoxShape blockShape{kBlockSize * 0.5f};
    btBoxShape triggerShape{kTriggerSize * 0.5f};
    btBoxShape carShape{kCarSize * 0.5f};
    // Bullet's capsule height leaves out the round ends: 1.2 + 2 * 0.3 gives the 1.8 of our
    // walkers.
    btCapsuleShape walkerShape{0.3f, 1.2f};
    btGhostPairCallback ghostPairs;
    std::vector<std::unique_ptr<btCollisionObject>> blocks;
    std::vector<std::unique_ptr<btGhostObject>> triggers;
    std::vector<std::unique_ptr<btRigidBody>> cars, walkers;
    btManifoldArray manifolds;
    float time = 0;
    int hits = 0, touching = 0;

    explicit BareMissionScene(int carCount) {
        btDiscreteDynamicsWorld& w = drive->world;
        // Without this callback the pair cache does not tell ghost objects about overlaps, and
        // their lists would stay empty. It has to be set before any trigger or car can form a
        // pair.
        drive->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        for (int i = 0; i < kCityBlocks; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&blockShape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), CityBlock(i)));
            // Static objects collide with every group but their own, so neighbouring blocks make
            // no pairs.
            w.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            blocks.push_back(std::move(o));
        }
        for (int i = 0; i < kTriggers; ++i) {
            auto g = std::make_unique<btGhostObject>();
            g->setCollisionShape(&triggerShape);
            // Contacts are still found but the solver does not act on them. ExactBoxRaycaster
            // looks at the same flag to let wheel rays pass through triggers.
            g->setCollisionFlags(g->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            g->setWorldTransform(btTransform(btQuaternion::getIdentity(), TriggerAt(i)));
            w.addCollisionObject(g.get());
            triggers.push_back(std::move(g));
        }
        for (int i = 0; i < carCount; ++i) {
            auto b = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &carShape));
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
            b->setWorldTransform(OnLoop(TrafficLoop(i), 0, 0.9f));
            // Bullet gets a kinematic body's velocity from the change since this stored transform.
            // Left at its default, the first step would see a leap from the world's origin to the
            // loop.
            b->setInterpolationWorldTransform(b->getWorldTransform());
            w.addRigidBody(b.get());
            cars.push_back(std::move(b));
        }
        for (int i = 0; i < kWalkers; ++i) {
            btVector3 inertia;
            walkerShape.calculateLocalInertia(70, inertia);
            auto b = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(70, nullptr, &walkerShape, inertia));
            b->setWorldTransform(OnLoop(WalkerLoop(i), 0, 1.2f));
            // No turning, and below no movement in y: the same freezes as our walkers have.
            b->setAngularFactor(btVector3(0, 0, 0));
            b->setLinearFactor(btVector3(1, 0, 1));
            w.addRigidBody(b.get());
            // Must follow addRigidBody, which gives the body the world's gravity and would undo
            // this.
            b->setGravity(btVector3(0, 0, 0));
            walkers.push_back(std::move(b));
        }
    }
    ~BareMissionScene() {
        btDiscreteDynamicsWorld& w = drive->world;
        for (auto& b : walkers) w.removeRigidBody(b.get());
        for (auto& b : cars) w.removeRigidBody(b.get());
        for (auto& g : triggers) w.removeCollisionObject(g.get());
        for (auto& o : blocks) w.removeCollisionObject(o.get());
    }

    // The exact box test our queries use, so both sides pay for the same rays.
    bool Ray(const btVector3& from, const btVector3& dir) {
        // dir has to be of unit length for the ray to be kLookAhead long.
        const btVector3 to = from + dir * kLookAhead;
        quill::RayFilter ray(from, to, ~0u, true, nullptr);
        drive->world.rayTest(from, to, ray);
        return ray.hasHit();
    }

    void Step() {
        time += kStep;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Loop l = TrafficLoop(int(i));
            const btTransform now = OnLoop(l, time - kStep, 0.9f);
            const btVector3 ahead = now.getBasis().getColumn(2);
            if (Ray(now.getOrigin() + ahead * (kCarSize.z() * 0.5f + 0.1f), ahead)) ++hits;
            cars[i]->setWorldTransform(OnLoop(l, time, 0.9f));
        }
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->setLinearVelocity(LoopVelocity(WalkerLoop(int(i)), time));
            // Setting a velocity does not wake a sleeping body, and walkers, unlike the cars and
            // vehicles, are allowed to sleep.
            walkers[i]->activate();
        }
        // From the truck's origin, as ours casts it (Bullet's body sits at the centre of mass).
        const BareVehicle& v = *drive->drivers[0];
        // Steps back from the centre of mass to the layout's origin: at the start (0, 0.75, 0.3)
        // becomes (0, 0.95, 0).
        const btTransform truck =
            v.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -v.com);
        if (Ray(truck.getOrigin() + btVector3(0, 1, 0), truck.getBasis().getColumn(2))) ++hits;
        drive->Step();
        // What the triggers touch, from their contact points.
        btOverlappingPairCache* pairs = drive->world.getPairCache();
        for (auto& g : triggers) {
            for (int i = 0; i < g->getNumOverlappingObjects(); ++i) {
                btBroadphasePair* pair = pairs->findPair(
                    g->getBroadphaseHandle(), g->getOverlappingObject(i)->getBroadphaseHandle());
                // The ghost's list holds objects whose bounding boxes overlap. A pair without an
                // algorithm has not been through the exact test, so it has no contacts to read.
                if (!pair || !pair->m_algorithm) continue;
                // Empties the list but keeps its memory, so the previous pair's manifolds are not
                // counted again.
                manifolds.resize(0);
                pair->m_algorithm->getAllContactManifolds(manifolds);
                for (int m = 0; m < manifolds.size(); ++m) {
                    // Bullet also keeps points where the shapes are still slightly apart; those
                    // 0.01 or more away are not counted as touching.
                    for (int p = 0; p < manifolds[m]->getNumContacts(); ++p)
                        if (manifolds[m]->getContactPoint(p).getDistance() < 0.01f) ++touching;
                    manifolds[m]->clearManifold();
                }
            }
        }
    }
};

// Three simulated seconds, run before timing starts, for vehicles to settle on their springs and
// pick up speed.
constexpr int kWarmUp = 150;

void QuillTruckTrailer(benchmark::State& state) {
    auto s = OurTruckAndTrailer();
    for (int i = 0; i < kWarmUp; ++i) StepOurs(*s);
    for (auto _ : state) StepOurs(*s);
}

void BareTruckTrailer(benchmark::State& state, bool exactRays) {
    auto s = BareTruckAndTrailer(exactRays);
    for (int i = 0; i < kWarmUp; ++i) s->Step();
    for (auto _ : state) s->Step();
}

void QuillTraffic20(benchmark::State& state) {
    auto s = OurTraffic(20);
    for (int i = 0; i < kWarmUp; ++i) StepOurs(*s);
    for (auto _ : state) StepOurs(*s);
}

void BareTraffic20(benchmark::State& state, bool exactRays) {
    auto s = BareTraffic(20, exactRays);
    for (int i = 0; i < kWarmUp; ++i) s->Step();
    for (auto _ : state) s->Step();
}

// The argument is the number of traffic cars. Building the scene and warming it up happen outside
// the timed loop.
void QuillMission(benchmark::State& state) {
    auto m = OurMissionScene(int(state.range(0)));
    for (int i = 0; i < kWarmUp; ++i) StepOurMission(*m);
    for (auto _ : state) StepOurMission(*m);
    benchmark::DoNotOptimize(m->hits);
    // The hits were counted from the first warm-up step, so the divisor includes those steps: 1500
    // + 150 = 1650.
    state.counters["hits"] = double(m->hits) / double(state.iterations() + kWarmUp);
}

void BareMission(benchmark::State& state) {
    auto m = std::make_unique<BareMissionScene>(int(state.range(0)));
    for (int i = 0; i < kWarmUp; ++i) m->Step();
    for (auto _ : state) m->Step();
    benchmark::DoNotOptimize(m->hits + m->touching);
    state.counters["hits"] = double(m->hits) / double(state.iterations() + kWarmUp);
    state.counters["touching"] = double(m->touching) / double(state.iterations() + kWarmUp);
}

BENCHMARK(QuillTruckTrailer);
// The label becomes part of the name, as in BareTruckTrailer/StockRays, which PrintRatios looks
// up. Renaming one side alone makes its ratio line disappear without an error.
BENCHMARK_CAPTURE(BareTruckTrailer, StockRays, false);
BENCHMARK_CAPTURE(BareTruckTrailer, ExactRays, true);
BENCHMARK(QuillTraffic20);
BENCHMARK_CAPTURE(BareTraffic20, StockRays, false);
BENCHMARK_CAPTURE(BareTraffic20, ExactRays, true);
// The scenes change as the cars go round, so both sides time the same stretch of it: a fixed
// count of steps after the same warm-up (and their hits per step can be compared).
constexpr int kMissionSteps = 1500;
// The run with 20 cars shows up in the table but has no ratio line, as PrintRatios pairs just 14
// and 60.
BENCHMARK(QuillMission)->Arg(14)->Arg(20)->Arg(60)->Iterations(kMissionSteps);
BENCHMARK(BareMission)->Arg(14)->Arg(20)->Arg(60)->Iterations(kMissionSteps);

// Keeps each run's time so the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Notes the times of each batch the library hands over, then passes it on so the usual table
    // is still printed.
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median wins; a single run stands for itself.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.function_name;
            // Builds names like QuillMission/14 from the function and its argument. The fixed
            // iteration count is left out, so the lookup names need not change with it.
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians_[name] = r.GetAdjustedCPUTime();
            } else if (r.run_type == Run::RT_Iteration) {
                // Later repetitions overwrite earlier ones, so without a median the last run is
                // the one compared.
                times_[name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() {
        // Medians replace single times of the same name, so after this one map holds the best
        // figure for each benchmark.
        for (const auto& [name, t] : medians_) times_[name] = t;
        // Each row holds a title, our benchmark's name, the bare one's name and the target. The
        // target is just printed: missing it does not change the exit code.
        const char* pairs[][4] = {{"truck + trailer vs stock Bullet", "QuillTruckTrailer",
                                   "BareTruckTrailer/StockRays", "+25%"},
                                  {"truck + trailer vs Bullet, same rays", "QuillTruckTrailer",
                                   "BareTruckTrailer/ExactRays", "+25%"},
                                  {"20 traffic cars vs stock Bullet", "QuillTraffic20",
                                   "BareTraffic20/StockRays", "+25%"},
                                  {"20 traffic cars vs Bullet, same rays", "QuillTraffic20",
                                   "BareTraffic20/ExactRays", "+25%"},
                                  {"heaviest mission (14 cars) vs Bullet, same work",
                                   "QuillMission/14", "BareMission/14", "+15%"},
                                  {"heaviest mission with 60 cars vs Bullet, same work",
                                   "QuillMission/60", "BareMission/60", "+15%"}};
        for (const auto& p : pairs) {
            const auto ours = times_.find(p[1]);
            const auto bare = times_.find(p[2]);
            // A benchmark left out by a command line filter has no time, so its pair is passed
            // over.
            if (ours == times_.end() || bare == times_.end()) continue;
            const double ratio = ours->second / bare->second;
            // Stored times are nanoseconds an iteration, the library's default unit, and 1e3 turns
            // them into microseconds. With 12 against 10 the ratio is 1.200, shown as +20.0%.
            std::printf(
                "%s: quill %.2f us, bare Bullet %.2f us per step, ratio %.3f (%+.1f%%, target <= "
                "%s)\n",
                p[0], ours->second / 1e3, bare->second / 1e3, ratio, (ratio - 1) * 100, p[3]);
        }
    }

private:
    std::map<std::string, double> times_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // The pairs are compared, so by default run them interleaved and repeated and compare
    // medians: a machine busy with other work then skews both sides alike. Flags given on the
    // command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays rather than literals, because Initialize takes plain char pointers. They
    // live in main, so they outlast the parsing.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    // Placed right after the program name and before the user's flags, since the library lets a
    // later flag override an earlier one.
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize has removed the flags it knows and lowered count, so anything left is a mistyped
    // or unknown argument.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to wait until all benchmarks are done: with interleaving, the two halves of a pair
    // finish at different times.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
