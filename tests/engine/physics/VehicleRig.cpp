/*
 * Builds the test vehicles and drives them. A layout function gives the measures, BuildVehicle
 * turns them into one body with colliders and wheels, and Drive and ForwardSpeed then work on the
 * returned ids. Ride heights are the attach depth plus half the suspension travel plus the wheel
 * radius.
 */
#include "VehicleRig.h"

namespace quill::test {

VehicleLayout CarLayout() {
    VehicleLayout s;
    s.mass = 1500;
    s.centerOfMass = V(0, -0.3f, 0);
    s.colliders = {Box(V(1.8f, 0.8f, 4.2f))};
    s.wheel.radius = 0.35f;
    s.wheel.suspensionDistance = 0.3f;
    s.wheel.spring = 35000;
    s.wheel.damper = 4500;
    // Fields are z, y, half track, driven, steered: the front axle steers, the rear one drives.
    s.axles = {{1.3f, -0.1f, 0.8f, false, true}, {-1.3f, -0.1f, 0.8f, true, false}};
    // attach -0.1, half the travel 0.15, radius 0.35
    s.rideHeight = 0.6f;
    return s;
}

VehicleLayout TruckLayout() {
    VehicleLayout s;
    s.mass = 8000;
    s.centerOfMass = V(0, -0.2f, 0.3f);
    // The second box stands on the first: its underside, 1.3 - 0.7 = 0.6, is the first one's top.
    s.colliders = {Box(V(2.4f, 1.2f, 6.0f)), Box(V(2.4f, 1.4f, 1.6f), V(0, 1.3f, 2.2f))};
    s.wheel.radius = 0.5f;
    s.wheel.mass = 60;
    s.wheel.suspensionDistance = 0.3f;
    s.wheel.spring = 120000;
    s.wheel.damper = 12000;
    s.axles = {{2.0f, -0.3f, 1.05f, false, true},
               {-1.4f, -0.3f, 1.05f, true, false},
               {-2.4f, -0.3f, 1.05f, true, false}};
    s.rideHeight = 0.95f;
    return s;
}

VehicleLayout TrailerLayout() {
    VehicleLayout s;
    s.mass = 6000;
    s.centerOfMass = V(0, -0.5f, 0);
    s.colliders = {Box(V(2.4f, 1.6f, 8.0f))};
    s.wheel.radius = 0.5f;
    s.wheel.mass = 60;
    s.wheel.suspensionDistance = 0.3f;
    s.wheel.spring = 120000;
    s.wheel.damper = 12000;
    // Both axles lie behind the centre of mass, so the wheels alone can't hold the trailer level.
    s.axles = {{-2.5f, -1.7f, 1.05f, false, false}, {-3.6f, -1.7f, 1.05f, false, false}};
    s.rideHeight = 2.35f;
    return s;
}

Vehicle BuildVehicle(PhysicsWorld& world, const VehicleLayout& layout, float x, float z,
                     float heading, float groundY) {
    BodyDesc b;
    b.mass = layout.mass;
    // Keeps the layout's centre of mass from being replaced by one worked out from the colliders.
    b.autoCenterOfMass = false;
    b.centerOfMass = layout.centerOfMass;
    b.position = V(x, groundY + layout.rideHeight, z);
    b.rotation = AxisAngle(V(0, 1, 0), heading);
    Vehicle v;
    v.body = world.CreateBody(b);
    for (const ColliderDesc& c : layout.colliders) world.CreateCollider(c, v.body);
    for (const VehicleLayout::Axle& axle : layout.axles) {
        // Left before right, so a car's wheels are front left, front right, rear left, rear right.
        for (float side : {-1.0f, 1.0f}) {
            WheelDesc w = layout.wheel;
            w.position = V(side * axle.halfTrack, axle.y, axle.z);
            v.wheels.push_back(world.CreateWheel(v.body, w));
            v.driven.push_back(axle.driven);
            v.steered.push_back(axle.steered);
        }
    }
    return v;
}

void Drive(PhysicsWorld& world, const Vehicle& v, float motorTorque, float brakeTorque,
           float steerDegrees) {
    for (std::size_t i = 0; i < v.wheels.size(); ++i) {
        // The torque is per driven wheel, not shared out; the zeros clear earlier commands.
        world.SetMotorTorque(v.wheels[i], v.driven[i] ? motorTorque : 0.0f);
        world.SetBrakeTorque(v.wheels[i], brakeTorque);
        world.SetSteerAngle(v.wheels[i], v.steered[i] ? steerDegrees : 0.0f);
    }
}

float ForwardSpeed(PhysicsWorld& world, const Vehicle& v) {
    const Vector3 forward = Rotate(world.GetRotation(v.body), V(0, 0, 1));
    return Dot(world.GetVelocity(v.body), forward);
}

}  // namespace quill::test
