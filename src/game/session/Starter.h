#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// The first scene's start-up: 60 frames per second, the engine's logger off, then the scene
// loader of the scene opens `sceneName`. Under the scenario runner it opens the run's start
// scene instead, when the run names one.
class Starter : public Behaviour {
public:
    std::string sceneName = "SampleScene";

    void Awake() override;
    void Start() override;

    // The scene Start opens: the scenario's start scene if one is set, else `sceneName`.
    std::string SceneToOpen() const;
};

}  // namespace quill
