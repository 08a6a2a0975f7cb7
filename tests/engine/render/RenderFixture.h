/*
 * Gives render tests a common start and a way to look at the result. SetUp empties the world,
 * fixes the screen size, restores the render settings and installs a recording backend; a test
 * then adds cameras, ticks the world and reads the frames through rec and the logged lines through
 * warnings.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace quill::test {

constexpr double kFrame = 1.0 / 60;

// A fresh world, screen, render settings and recorder per test; captures warnings.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Screen::width = 1280;
        Screen::height = 720;
        RenderSettings::Reset();
        // SetBackend takes over the recorder, so rec only borrows it, and the cast relies on
        // getting back the backend just passed in.
        rec = static_cast<NullRenderBackend*>(
            RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>()));
        capture = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) warnings.push_back(line);
        });
    }
    void TearDown() override {
        // The capture's lambda holds this, so it must go before the fixture does.
        Debug::RemoveCapture(capture);
        World::Get().Reset();
        RenderSettings::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    Camera* MakeCamera(const std::string& name, Vector3 position = {}, Vector3 euler = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    NullRenderBackend* rec = nullptr;
    std::vector<std::string> warnings;
    int capture = 0;
};

}  // namespace quill::test
