#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Opacity and input switches for a whole UI subtree. Groups multiply down the hierarchy until
// one that ignores its parents; a disabled group counts for nothing.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: pointers pass through everything below it
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on `go` and above it allow.
    static State StateAt(const GameObject* go);
};

}  // namespace quill
