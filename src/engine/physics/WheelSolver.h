#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>
#include <vector>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/WheelRecord.h"

namespace quill {

// Raycast wheels. Before each step, per body: one ray per wheel, a spring-damper suspension
// force, the motor force (capped by grip), then a few passes of sequential impulses that hold
// each tyre against sliding sideways and braking, within its grip. Grip is solved as impulses
// on velocities rather than forces from slip, so a heavy truck at rest does not jitter.
class WheelSolver {
public:
    struct Context {
        btCollisionWorld* world = nullptr;
        std::uint32_t rayMask = 0;  // layers the body's wheels stand on
        btVector3 gravity{0, 0, 0};
        float dt = 0.02f;
        int iterations = 4;
    };

    // Shares the body's mass between its enabled wheels so that their weighted positions
    // balance at the centre of mass (evenly when that would take negative shares).
    static void ComputeSprungMasses(BodyRecord& body);
    void Step(BodyRecord& body, const Context& context);
    // Wheel centre and rotation (steer, then spin) in world space.
    static void WorldPose(const WheelRecord& wheel, btVector3& position, btQuaternion& rotation);

private:
    // One tyre row (sideways or forwards) in the body's velocity space, worked out once so the
    // passes are a few dot products each.
    struct Row {
        btVector3 axis;
        btVector3 arm;      // rel x axis: the row's view of the angular velocity
        btVector3 linear;   // velocity change per unit impulse
        btVector3 angular;  // angular velocity change per unit impulse
        float groundSpeed;  // the ground's velocity along the axis
        float bias;         // speed the row aims at, opposite to an anchored tyre's drift
        float mass;         // effective mass
    };

    struct Contact {
        WheelRecord* wheel;
        btRigidBody* ground;  // dynamic ground, pushed back
        btVector3 rel;        // application point minus centre of mass
        btVector3 groundVelocity;
        btVector3 forward, side;
        Row sideRow, forwardRow;
        float sideLimit, forwardLimit;  // impulse bounds
        float sideImpulse, forwardImpulse;
        float load;
        bool tyreLimitsBrake;
    };

    std::vector<Contact> contacts_;  // scratch, kept to avoid allocating per step
};

}  // namespace quill
