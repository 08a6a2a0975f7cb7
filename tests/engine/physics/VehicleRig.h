#pragma once

#include <vector>

#include "PhysicsTestKit.h"

namespace quill::test {

struct VehicleLayout {
    float mass = 1500;
    Vector3 centerOfMass{0, -0.3f, 0};
    std::vector<ColliderDesc> colliders;
    struct Axle {
        float z, y, halfTrack;
        bool driven, steered;
    };
    std::vector<Axle> axles;
    WheelDesc wheel;
    float rideHeight = 0;  // body origin above the ground at rest
};

struct Vehicle {
    BodyId body = kNoId;
    std::vector<WheelId> wheels;
    std::vector<bool> driven, steered;
};

VehicleLayout CarLayout();
VehicleLayout TruckLayout();
VehicleLayout TrailerLayout();

// Places the vehicle with its wheels on a ground at y = 0 (or `groundY`), facing `heading`.
Vehicle BuildVehicle(PhysicsWorld& world, const VehicleLayout& layout, float x, float z,
                     float heading = 0, float groundY = 0);
// Motor torque on every driven wheel, brake torque and steer angle on all / steered wheels.
void Drive(PhysicsWorld& world, const Vehicle& v, float motorTorque, float brakeTorque,
           float steerDegrees);
float ForwardSpeed(PhysicsWorld& world, const Vehicle& v);

}  // namespace quill::test
