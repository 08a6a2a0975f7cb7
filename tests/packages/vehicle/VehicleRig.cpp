/*
 * Assembles test vehicles from game objects, colliders and joints, with sizes chosen so that the
 * tyres just touch the ground when the root is at height 0. Car and TruckWithTrailer each make the
 * root and body, then call AddWheel per wheel, then add the controller and its centre-of-mass
 * marker. The trailer goes through AddWheel too but gets no controller; a joint ties it to the
 * truck. The returned structs hold plain pointers to the created parts.
 */
#include "VehicleRig.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroWheelCollider.h"

namespace quill::test {

namespace {
// Parents without keeping the world pose, so `local` is measured from the parent whatever its
// position and heading.
GameObject* Child(const std::string& name, GameObject* parent, const Vector3& local) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    return go;
}
}  // namespace

GameObject* VehicleRig::Ground(float size) {
    GameObject* g = GameObject::Create("Ground");
    // The box is 1 m thick, so its centre goes half a metre down to bring the top to 0.
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({size, 1, size});
    return g;
}

// Adds the collider, its settings and its model under v.root, which must exist already. Wheel and
// model are appended together, so v.wheels[i] and v.models[i] belong to the same wheel.
WheelCollider* VehicleRig::AddWheel(Built& v, const std::string& name, const Vector3& at,
                                    float radius, float travel, float spring, float damper,
                                    bool power, bool steer, bool handbrake) {
    GameObject* go = Child(name, v.root, at);
    auto* wc = go->AddComponent<WheelCollider>();
    wc->SetRadius(radius);
    wc->SetSuspensionDistance(travel);
    JointSpring s;
    s.spring = spring;
    s.damper = damper;
    // Half of the travel, the rest position that the mounting heights in Car and TruckWithTrailer
    // count on.
    s.targetPosition = 0.5f;
    wc->SetSuspensionSpring(s);
    auto* kw = go->AddComponent<KestroWheelCollider>();
    kw->canPower = power;
    kw->canSteer = steer;
    kw->canHandbrake = handbrake;
    // The model is a sibling, as content keeps meshes apart from colliders; turned a quarter
    // as wheel meshes often are.
    GameObject* model = Child(name + "Model", v.root, at);
    model->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    kw->wheelModel = model;
    v.wheels.push_back(wc);
    v.models.push_back(model);
    return wc;
}

VehicleRig::Built VehicleRig::Car(const std::string& name, const Vector3& position, float heading) {
    Built v;
    v.root = GameObject::Create(name);
    v.root->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, heading, 0));
    v.body = v.root->AddComponent<Rigidbody>();
    v.body->SetMass(1350);
    v.root->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.2f});
    v.root->GetComponent<BoxCollider>()->SetCenter({0, 0.75f, 0});
    // Wheels hang from 0.45 m: at rest (half travel) the tyres touch the ground at the pivot.
    for (float z : {1.35f, -1.35f})
        for (float x : {-0.8f, 0.8f}) {
            const bool front = z > 0;
            // Names come out as FL, FR, RL and RR. Height check: 0.45 less half of the 0.2 travel
            // less the 0.35 radius is 0.
            AddWheel(v, std::string(front ? "F" : "R") + (x < 0 ? "L" : "R"), {x, 0.45f, z}, 0.35f,
                     0.2f, 35000, 4500, !front, front, !front);
        }
    v.controller = v.root->AddComponent<KestroCarController>();
    v.controller->COM = Child("COM", v.root, {0, 0.35f, 0.1f});
    return v;
}

VehicleRig::Hitched VehicleRig::TruckWithTrailer(const Vector3& position, float heading) {
    Hitched h;
    // A reference, so everything set through `t` lands in the returned struct.
    Built& t = h.truck;
    t.root = GameObject::Create("Truck");
    t.root->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, heading, 0));
    t.body = t.root->AddComponent<Rigidbody>();
    t.body->SetMass(7000);
    auto* cab = t.root->AddComponent<BoxCollider>();
    cab->SetSize({2.4f, 1.4f, 7});
    cab->SetCenter({0, 1.4f, 0.6f});
    for (float z : {2.8f, -1.4f, -2.7f})
        for (float x : {-1.0f, 1.0f}) {
            const bool front = z > 0;
            // The number is -z cut to an integer, which keeps the two rear axles apart: F-2L, R1L,
            // R2L. Heights again cancel: 0.625 - 0.125 - 0.5 = 0.
            AddWheel(t,
                     std::string(front ? "F" : "R") + std::to_string(int(-z)) + (x < 0 ? "L" : "R"),
                     {x, 0.625f, z}, 0.5f, 0.25f, 150000, 15000, !front, front, !front);
        }
    t.controller = t.root->AddComponent<KestroCarController>();
    t.controller->engineTorque = 14000;
    t.controller->maxspeed = 90;
    t.controller->brakeTorque = 9000;
    t.controller->handbrakeTorque = 15000;
    t.controller->maxSteerAngle = 30;
    t.controller->antiRollFrontHorizontal = 20000;
    t.controller->antiRollRearHorizontal = 20000;
    t.controller->COM = Child("COM", t.root, {0, 0.7f, 0});

    // Kingpin over the rear axles, 1.3 m up; the trailer's pivot is its kingpin.
    const Vector3 hitch{0, 1.3f, -2.05f};
    // Only a holder so that AddWheel can be reused; its controller stays null, and root, body and
    // wheels are copied into `h`.
    Built trailer;
    trailer.root = GameObject::Create("Trailer");
    // Starting exactly at the hitch point with the truck's rotation leaves the locked joint no gap
    // to close on the first step.
    trailer.root->transform()->SetPositionAndRotation(t.root->transform()->TransformPoint(hitch),
                                                      t.root->transform()->rotation());
    trailer.body = trailer.root->AddComponent<Rigidbody>();
    trailer.body->SetMass(5000);
    auto* deck = trailer.root->AddComponent<BoxCollider>();
    deck->SetSize({2.4f, 1.2f, 9});
    // The deck reaches 0.7 m ahead of the kingpin and overlaps the truck's box, from z -1.35 to
    // -2.9 in truck space, so the two coupled bodies must not collide with each other.
    deck->SetCenter({0, 0.5f, -3.8f});
    for (float z : {-6.6f, -7.9f})
        for (float x : {-1.0f, 1.0f}) {
            // Wheels hang 0.675 below the 1.3 m kingpin, at 0.625 like the truck's, so the deck
            // rides level. With no power, steering or handbrake they just roll.
            WheelCollider* wc =
                AddWheel(trailer, std::string("T") + std::to_string(int(-z)) + (x < 0 ? "L" : "R"),
                         {x, -0.675f, z}, 0.5f, 0.25f, 150000, 15000, false, false, false);
            h.trailerWheels.push_back(wc);
        }
    auto* joint = trailer.root->AddComponent<ConfigurableJoint>();
    // The three locked motions hold the kingpin in place. Turning about Y is free so the trailer
    // can swing in a bend, while 10 degrees about X and 3 about Z let it follow the ground without
    // tipping over on its own.
    joint->SetXMotion(JointMotion::Locked);
    joint->SetYMotion(JointMotion::Locked);
    joint->SetZMotion(JointMotion::Locked);
    joint->SetAngularXMotion(JointMotion::Limited);
    joint->SetLowAngularXLimit(-10);
    joint->SetHighAngularXLimit(10);
    joint->SetAngularYMotion(JointMotion::Free);
    joint->SetAngularZMotion(JointMotion::Limited);
    joint->SetAngularZLimit(3);
    joint->SetConnectedBody(t.body);
    // Coupled trailers ride in the truck's hierarchy.
    trailer.root->transform()->SetParent(t.root->transform());
    h.trailer = trailer.root;
    h.trailerBody = trailer.body;
    return h;
}

}  // namespace quill::test
