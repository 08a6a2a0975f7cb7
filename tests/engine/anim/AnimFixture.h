/*
 * Shared support for the animator tests: a component that records what the animator calls on it,
 * and a fixture that resets the world around each test, builds an animator from controller JSON
 * and advances it in fixed steps of a sixtieth of a second. Log lines above Info level gather in
 * one list, so a test can assert either silence or an exact message.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/IAnimatorIKHandler.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace quill::test {

constexpr double kFrame = 1.0 / 60;

// Receives animation events and runs the IK pass; logs every call into one shared list.
class Rider : public Behaviour, public IAnimatorIKHandler {
public:
    static std::vector<std::string>& log();
    Vector3 handTarget{1, 2, 3};
    Quaternion handRotation = Quaternion::Euler(0, 90, 0);
    bool pinFoot = true;
    std::vector<float> stepTimes;  // the animator's normalized time at each OnStep
    std::vector<std::string> hits;

    void Update() override { log().push_back("Update"); }
    void LateUpdate() override { log().push_back("LateUpdate"); }
    void OnAnimatorIK(int layer) override;
    void OnStep();
    void Hit(const std::string& side) { hits.push_back(side); }
};

// A fresh world per test; captures warnings and errors.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Rider::log().clear();
        // The callback captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed; a later log line would otherwise write into a dead vector.
        capture = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) problems.push_back(line);
        });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture);
        World::Get().Reset();
    }
    // Empty JSON leaves the animator without a controller.
    Animator* Make(const std::string& controllerJson, const std::string& name = "Dog") {
        auto* a = GameObject::Create(name)->AddComponent<Animator>();
        if (!controllerJson.empty())
            a->SetController(AnimatorController::Parse("test.json", controllerJson));
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(kFrame);
    }

    std::vector<std::string> problems;
    int capture = 0;
};

}  // namespace quill::test
