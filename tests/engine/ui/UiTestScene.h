#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/script/Event.h"

namespace quill::test {

// A fresh world with a 1280x720 screen and no focus, and builders for small UI trees.
class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A root canvas whose scale factor is 1 on the default screen.
    static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
    // A child with a RectTransform laid out as given.
    static GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                                Vector2 sizeDelta);
    // A centred image of `size` at `position` (pivot in the middle).
    static GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 position,
                                 Vector2 size);
    // A persistent call to a method of a component.
    static PersistentCall CallTo(const Component* target, const std::string& method);
    static PersistentCall CallTo(const Component* target, const std::string& method, Value arg);
};

}  // namespace quill::test
