/*
 * Puts the engine's global state back to a known start around each test, and builds small UI trees
 * and persistent calls. MakeImage adds to what MakeRect makes, and the CallTo with an argument
 * adds to the one without.
 */
#include "UiTestScene.h"

#include "UiProbe.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace quill::test {

void UiTestScene::SetUp() {
    World::Get().Reset();
    EventSystem::ResetState();
    Canvas::SetScreenSize({1280, 720});
    UiProbe::Clear();
}

// Resets again after the test, so that its objects, screen size and log entries don't reach a test
// of another fixture.
void UiTestScene::TearDown() {
    World::Get().Reset();
    EventSystem::ResetState();
    Canvas::SetScreenSize({1280, 720});
    UiProbe::Clear();
}

GameObject* UiTestScene::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

GameObject* UiTestScene::MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin,
                                  Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                                  Vector2 sizeDelta) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchoredPosition);
    return go;
}

GameObject* UiTestScene::MakeImage(const std::string& name, GameObject* parent, Vector2 position,
                                   Vector2 size) {
    // With both anchors and the pivot at the middle, position is the offset between the two
    // centres and size is the plain size, whatever the parent measures.
    Vector2 mid{0.5f, 0.5f};
    GameObject* go = MakeRect(name, parent, mid, mid, mid, position, size);
    go->AddComponent<Image>();
    return go;
}

PersistentCall UiTestScene::CallTo(const Component* target, const std::string& method) {
    PersistentCall c;
    // The call holds the target's instance ID and not its pointer.
    c.target = target->GetInstanceID();
    c.method = method;
    return c;
}

PersistentCall UiTestScene::CallTo(const Component* target, const std::string& method, Value arg) {
    PersistentCall c = CallTo(target, method);
    c.hasArg = true;
    c.arg = std::move(arg);
    return c;
}

}  // namespace quill::test
