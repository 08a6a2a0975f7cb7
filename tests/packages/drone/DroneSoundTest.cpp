/*
 * Checks that a DroneSound follows the rotor speed of its drone and turns it into the pitch and
 * volume of an AudioSource. Its own rotor value approaches the controller's speed at a limited
 * rate as the world ticks, and pitch and volume are derived from that value. The tests change the
 * controller or the sound, run the world and read back the results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "packages/drone/DroneController.h"
#include "packages/drone/DroneSound.h"

namespace quill {
namespace {

class DroneSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        heli = GameObject::Create("Heli");
        heli->transform()->SetPosition({0, 30, 0});
        body = heli->AddComponent<Rigidbody>();
        heli->AddComponent<BoxCollider>();
        drone = heli->AddComponent<DroneController>();
        source = heli->AddComponent<AudioSource>();
        // Keeps the source from starting by itself, so that a playing source is the work of
        // DroneSound.
        source->playOnAwake = false;
        source->clip = AudioClip::Synth("drone_test_rotor", AudioClip::Wave::Saw, 0.5f);
        // Neither controller nor source is assigned; the component has to find both on its own
        // object.
        sound = heli->AddComponent<DroneSound>();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) World::Get().Tick(1.0 / 60);
    }

    GameObject* heli = nullptr;
    Rigidbody* body = nullptr;
    DroneController* drone = nullptr;
    AudioSource* source = nullptr;
    DroneSound* sound = nullptr;
};

TEST_F(DroneSoundTest, FindsItsControllerAndSourceAndLoops) {
    Run(0.1f);
    EXPECT_EQ(sound->controller.get(), drone);
    EXPECT_EQ(sound->source.get(), source);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(DroneSoundTest, SpinsUpToTheRotorSpeedAtItsRate) {
    const float seconds = 0.5f;
    Run(seconds);
    // Holds only while the rotor is still below hoverRotorSpeed, so a much faster spinRate would
    // need a shorter run.
    EXPECT_NEAR(sound->rotor(), sound->spinRate * seconds, 0.02f);
    Run(2);
    EXPECT_FLOAT_EQ(sound->rotor(), drone->hoverRotorSpeed);
    // Linear between the two limits: with pitches from 0.5 to 1.5, a rotor value of 0.6 would give
    // 1.1.
    EXPECT_FLOAT_EQ(source->pitch,
                    sound->minPitch + (sound->maxPitch - sound->minPitch) * sound->rotor());
    EXPECT_FLOAT_EQ(source->volume, sound->maxVolume * sound->rotor());
    drone->Lift(1);
    Run(1);
    EXPECT_FLOAT_EQ(sound->rotor(), 1.0f);
    EXPECT_FLOAT_EQ(source->pitch, sound->maxPitch);
}

TEST_F(DroneSoundTest, WindsDownWhenTheControllerIsParked) {
    Run(2);
    // Makes sure the rotor was turning, or the zero below would prove nothing.
    ASSERT_GT(sound->rotor(), 0.5f);
    drone->SetEnabled(false);
    body->SetIsKinematic(true);
    Run(2);
    EXPECT_FLOAT_EQ(sound->rotor(), 0.0f);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
}

TEST_F(DroneSoundTest, DisablingItSilencesAtOnceAndEnablingPlaysAgain) {
    Run(1);
    sound->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // No tick runs in between: disabling drops the rotor to zero without winding it down.
    EXPECT_FLOAT_EQ(sound->rotor(), 0.0f);
    sound->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(DroneSoundTest, WorksWithoutASource) {
    heli->GetComponent<AudioSource>()->SetEnabled(false);
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<Rigidbody>();
    bare->AddComponent<BoxCollider>();
    // This drone has no AudioSource at all, yet rotor and pitch must still be computed.
    auto* c = bare->AddComponent<DroneController>();
    auto* s = bare->AddComponent<DroneSound>();
    Run(0.5f);
    EXPECT_EQ(s->controller.get(), c);
    EXPECT_GT(s->rotor(), 0.0f);
    EXPECT_GT(s->pitch(), s->minPitch);
}

}  // namespace
}  // namespace quill
