/*
 * Gives the physics component tests their common tools: builders that create an object or add one
 * component to it, a way to advance the world, and a fixture that resets shared state before and
 * after a test. A test builds its scene, calls Frames to let the physics run, then reads positions
 * or drains the contact log with TakeLog. That log is shared by the probes, which is why the
 * fixture clears it as well.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContactProbe.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace quill::test {

inline constexpr double kFrame = 1.0 / 50;  // one fixed step per frame

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Tick(kFrame);
}

inline GameObject* Make(const std::string& name, const Vector3& position,
                        GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    // The parent comes first, so the position set next counts from the parent's pivot.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(position);
    return go;
}

inline BoxCollider* Box(GameObject* go, const Vector3& size, bool trigger = false) {
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return b;
}

inline SphereCollider* Ball(GameObject* go, float radius) {
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    return s;
}

inline Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = true) {
    auto* r = go->AddComponent<Rigidbody>();
    r->SetIsKinematic(kinematic);
    r->SetUseGravity(gravity);
    return r;
}

inline ContactProbe* Probe(GameObject* go) {
    return go->AddComponent<ContactProbe>();
}

// The log since the last call, sorted (calls within one step come in pair order, which the
// tests do not depend on).
inline std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    // The swap also empties the shared log, so the next call returns newer entries only.
    out.swap(ContactProbe::log());
    std::sort(out.begin(), out.end());
    return out;
}

// Takes a copy, so an expected list in a test table keeps its own order.
inline std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A fresh world and default physics settings around every test.
class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        World::Get().Reset();
        Physics::ResetSettings();
        ContactProbe::log().clear();
    }
};

}  // namespace quill::test
