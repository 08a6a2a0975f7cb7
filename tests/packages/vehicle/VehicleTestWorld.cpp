/*
 * Puts the world and the kit's static state back to defaults around each test, and offers helpers
 * to advance time in fixed frames and to build simple UI.
 */
#include "VehicleTestWorld.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/vehicle/KestroDetachTrailerButton.h"
#include "packages/vehicle/KestroPlayerInput.h"
#include "packages/vehicle/KestroPlayerVehicle.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill::test {

namespace {
// These are statics that outlive a test, so whatever one test sets would otherwise be seen by the
// next.
void Fresh() {
    World::Get().Reset();
    EventSystem::ResetState();
    Canvas::SetScreenSize({1280, 720});
    KestroSettings::Reset();
    KestroPlayerInput::ReleaseAll();
    KestroPlayerVehicle::Clear();
    // A leftover action could refer to locals of a finished test.
    KestroDetachTrailerButton::detachAction = nullptr;
}
}  // namespace

void VehicleTestWorld::SetUp() {
    Fresh();
}

// Repeated here so that tests with other fixtures in the same program start without leftovers.
void VehicleTestWorld::TearDown() {
    Fresh();
}

void VehicleTestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
}

void VehicleTestWorld::Seconds(float s) {
    // Adding a half rounds to the nearest frame: 0.11 s is 6.6 frames and runs 7.
    Frames(int(s * 60 + 0.5f));
}

GameObject* VehicleTestWorld::MakeCanvas(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    return go;
}

GameObject* VehicleTestWorld::MakeImage(const std::string& name, GameObject* parent, Vector2 centre,
                                        Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // Anchored at the bottom-left corner, so the anchored position is the screen point.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    // A middle pivot makes the position the image's centre: size 40x20 at (100, 50) covers x 80 to
    // 120 and y 40 to 60.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    go->AddComponent<Image>();
    return go;
}

}  // namespace quill::test
