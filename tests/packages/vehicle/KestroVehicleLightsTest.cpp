#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "VehicleTestWorld.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroInputs.h"
#include "packages/vehicle/KestroVehicleLights.h"

namespace quill::test {
namespace {

class KestroVehicleLightsTest : public VehicleTestWorld {
protected:
    void SetUp() override {
        VehicleTestWorld::SetUp();
        Physics::ResetSettings();
        VehicleRig::Ground();
    }
    static GameObject* Lamp(GameObject* parent, const char* name) {
        GameObject* l = GameObject::Create(name);
        l->transform()->SetParent(parent->transform(), false);
        l->SetActive(false);
        return l;
    }
};

// Lamps of a car and of a trailer behind it, through the pedals as a driver uses them.
TEST_F(KestroVehicleLightsTest, BrakeAndReverseLampsFollowTheDriverAndATrailerFollowsItsTruck) {
    VehicleRig::Built car = VehicleRig::Car("Car", {0, 0.1f, 0});
    auto* lights = car.root->AddComponent<KestroVehicleLights>();
    GameObject* brake = Lamp(car.root, "Brake");
    GameObject* reverse = Lamp(car.root, "Reverse");
    lights->brakeLamps = {brake};
    lights->reverseLamps = {reverse};
    // A trailer's lamps: no controller of its own, so dark until it is in the car's hierarchy.
    GameObject* trailer = GameObject::Create("Trailer");
    auto* trailerLights = trailer->AddComponent<KestroVehicleLights>();
    GameObject* trailerBrake = Lamp(trailer, "TrailerBrake");
    trailerLights->brakeLamps = {trailerBrake};

    auto drive = [&](float gas, float brakePedal, float seconds) {
        KestroInputs in;
        in.gas = gas;
        in.brake = brakePedal;
        car.controller->SetScriptedInput(in);
        Seconds(seconds);
    };
    Seconds(0.5f);
    EXPECT_FALSE(brake->activeSelf());
    EXPECT_FALSE(reverse->activeSelf());
    drive(1, 0, 2);
    EXPECT_FALSE(brake->activeSelf()) << "accelerating";
    drive(0, 1, 0.3f);
    EXPECT_TRUE(brake->activeSelf()) << "braking while rolling forward";
    EXPECT_FALSE(reverse->activeSelf());
    EXPECT_FALSE(trailerBrake->activeSelf()) << "an uncoupled trailer stays dark";
    trailer->transform()->SetParent(car.root->transform(), false);
    Seconds(0.1f);
    EXPECT_TRUE(trailerBrake->activeSelf()) << "coupled: its truck brakes";
    // Held brake stops the car, then backs it up: reverse lamps, brake lamps off.
    drive(0, 1, 6);
    EXPECT_LT(car.controller->direction(), 0);
    EXPECT_TRUE(reverse->activeSelf());
    EXPECT_FALSE(brake->activeSelf());
    trailer->transform()->SetParent(nullptr, true);
    Seconds(0.1f);
    EXPECT_FALSE(trailerBrake->activeSelf()) << "uncoupled again";
    lights->SetEnabled(false);
    EXPECT_FALSE(reverse->activeSelf()) << "switched off: dark";
}

}  // namespace
}  // namespace quill::test
