#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"

namespace quill::test {

// A fresh world for the vehicle kit's tests: default kit settings, every device released, no
// player vehicle, no UI focus, a 1280x720 screen.
class VehicleTestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static void Frames(int n);
    static void Seconds(float s);  // whole 1/60 s frames
    // A root canvas and a centred image of `size` at the screen point `centre` under it.
    static GameObject* MakeCanvas(const std::string& name);
    static GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 centre,
                                 Vector2 size);
};

}  // namespace quill::test
