/*
 * Checks where a DroneCamera puts its own object after a world tick: behind and above an unparked
 * drone when no target is set, behind a set target even if that drone is parked, and exactly where
 * it was when there is nothing to follow. The scenes live in the global World, which the fixture
 * resets before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "packages/drone/DroneCamera.h"
#include "packages/drone/DroneController.h"

namespace quill {
namespace {

class DroneCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
    }
    void TearDown() override { World::Get().Reset(); }
    static GameObject* Drone(const char* name, const Vector3& at, float yaw, bool parked) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        auto* rb = go->AddComponent<Rigidbody>();
        // The kinematic flag alone marks a drone as parked here; its controller is added the same
        // way in both cases.
        rb->SetIsKinematic(parked);
        go->AddComponent<BoxCollider>();
        go->AddComponent<DroneController>();
        return go;
    }
};

TEST_F(DroneCameraTest, SitsBehindAndAboveTheFlyingDroneAndLooksAtIt) {
    // Created before the flying drone, so a camera that simply took the first one would fail.
    Drone("Parked", {100, 0, 0}, 0, true);
    GameObject* flying = Drone("Flying", {0, 30, 0}, 90, false);
    GameObject* rig = GameObject::Create("HeliCam");
    auto* cam = rig->AddComponent<DroneCamera>();
    // Without damping the rig is expected at its goal after a single tick.
    cam->followDamping = 0;
    cam->rotationDamping = 0;
    World::Get().Tick(1.0 / 60);
    EXPECT_EQ(cam->Followed(), flying);
    const Vector3 p = rig->transform()->position();
    const Vector3 d = flying->transform()->position();
    // Heading east: behind is west.
    EXPECT_NEAR(p.x, d.x - cam->distance, 0.3f);
    EXPECT_NEAR(p.y, d.y + cam->height, 0.3f);
    EXPECT_NEAR(p.z, d.z, 0.3f);
    Vector3 toDrone = (d - p).normalized();
    // 0.95 allows about 18 degrees between the view direction and the line to the drone.
    EXPECT_GT(Vector3::Dot(rig->transform()->forward(), toDrone), 0.95f);
}

TEST_F(DroneCameraTest, ATargetWinsAndNothingToFollowLeavesTheRigAlone) {
    GameObject* rig = GameObject::Create("HeliCam");
    rig->transform()->SetPosition({1, 2, 3});
    auto* cam = rig->AddComponent<DroneCamera>();
    World::Get().Tick(1.0 / 60);
    EXPECT_EQ(cam->Followed(), nullptr);
    EXPECT_EQ(rig->transform()->position(), (Vector3{1, 2, 3}));
    GameObject* parked = Drone("Parked", {0, 0, 50}, 0, true);
    cam->target = parked;
    cam->followDamping = 0;
    World::Get().Tick(1.0 / 60);
    EXPECT_NEAR(rig->transform()->position().z, 50 - cam->distance, 0.3f);
}

}  // namespace
}  // namespace quill
