/*
 * Instantiates the car, follow camera and on-screen controls from their templates in a fresh
 * physics world, and checks that they find each other without setup by the test. The first test
 * looks at the references inside the car copy and at the camera's target. The second goes the
 * whole way round: pointer events at screen positions pass through the controls and come out as
 * car speed, camera mode and a detach call. The fixture places all three objects before each test.
 */
#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "VehicleTestWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroDetachTrailerButton.h"
#include "packages/vehicle/KestroMobileControls.h"
#include "packages/vehicle/KestroSettings.h"
#include "packages/vehicle/KestroWheelCollider.h"

namespace quill::test {
namespace {

// The kit's templates under Vehicles/, as a scene would place them: a car, the follow camera
// and the on-screen controls.
class KestroContent : public VehicleTestWorld {
protected:
    void SetUp() override {
        VehicleTestWorld::SetUp();
        Physics::ResetSettings();
        VehicleRig::Ground();
        controls = Place("Vehicles/KestroControls", {});
        camera = Place("Vehicles/KestroCamera", {});
        // Starts slightly raised, at y = 0.1, so the tests let time run before they expect the
        // wheels to touch the ground.
        car = Place("Vehicles/KestroCar", {0, 0.1f, 0});
    }
    void TearDown() override {
        VehicleTestWorld::TearDown();
        Resources::Clear();
        Physics::ResetSettings();
    }
    // A missing template is recorded as a failure naming its path and gives null instead of
    // stopping, so the caller has to check the pointer before using it.
    static GameObject* Place(const char* path, const Vector3& at) {
        GameObject* t = Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? Instantiate(t, at, Quaternion::identity()) : nullptr;
    }
    GameObject* controls = nullptr;
    GameObject* camera = nullptr;
    GameObject* car = nullptr;
};

TEST_F(KestroContent, TheCarTemplateIsWiredToItsOwnParts) {
    ASSERT_TRUE(car && camera && controls);
    auto* c = car->GetComponent<KestroCarController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->maxspeed, 150);
    // Compares with the marker found under this car, so a copy that still refers to the template's
    // own marker fails.
    EXPECT_EQ(c->COM.get(), car->transform()->Find("COM")->gameObject()) << "the copy's marker";
    Seconds(1);
    ASSERT_EQ(c->Wheels().size(), 4u);
    for (KestroWheelCollider* w : c->Wheels()) {
        ASSERT_NE(w->wheelModel.get(), nullptr);
        EXPECT_TRUE(w->wheelModel.get()->transform()->IsChildOf(car->transform()));
        EXPECT_TRUE(w->wheelCollider()->isGrounded());
    }
    EXPECT_EQ(KestroCamera::Current()->cameraTarget(), car) << "the new car is followed";
}

TEST_F(KestroContent, TouchControlsDriveTheCarAndTheButtonsWork) {
    KestroSettings::SetControllerType(KestroControllerType::TouchButtons);
    Seconds(1);
    EXPECT_TRUE(controls->transform()->Find("SteeringButtons")->gameObject()->activeSelf());
    EXPECT_FALSE(controls->transform()->Find("SteeringWheel")->gameObject()->activeSelf());

    auto* c = car->GetComponent<KestroCarController>();
    // Pointer positions are screen coordinates that must hit the button as the template lays it
    // out; moving a button there means changing the numbers here.
    EventSystem::PointerDown({1180, 110});  // the gas pedal
    Seconds(3);
    EventSystem::PointerUp({1180, 110});
    EXPECT_GT(c->speed(), 10);

    auto* cam = camera->GetComponent<KestroCamera>();
    // Two presses go from ThirdPerson to Wheel and back, and the event is expected once for the
    // pair.
    int wraps = 0;
    cam->onCycleToThirdPerson.AddListener([&] { ++wraps; });
    EventSystem::PointerDown({1210, 650});  // the camera button
    EventSystem::PointerUp({1210, 650});
    EXPECT_EQ(cam->cameraMode, KestroCamera::Mode::Wheel);
    EventSystem::PointerDown({1210, 650});
    EventSystem::PointerUp({1210, 650});
    EXPECT_EQ(cam->cameraMode, KestroCamera::Mode::ThirdPerson);
    EXPECT_EQ(wraps, 1);

    int detached = 0;
    KestroDetachTrailerButton::detachAction = [&] { ++detached; };
    EventSystem::PointerDown({1100, 650});
    EventSystem::PointerUp({1100, 650});
    EXPECT_EQ(detached, 1);

    KestroSettings::SetControllerType(KestroControllerType::SteeringWheel);
    Frames(1);
    EXPECT_FALSE(controls->transform()->Find("SteeringButtons")->gameObject()->activeSelf());
    EXPECT_TRUE(controls->transform()->Find("SteeringWheel")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace quill::test
