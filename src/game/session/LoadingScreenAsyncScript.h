#pragma once
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

namespace quill {

// Loads a scene by build index without the loader's screen: 2 s after it first runs (build
// index 1), or after StartLoading.
class LoadingScreenAsyncScript : public Behaviour {
public:
    void Start() override;
    void StartLoading(int SceneIndex);

    // Of the running load, 0..1; nothing shows it.
    float progress() const { return progress_; }

private:
    Routine LoadingScreen(int sceneIndex);
    float progress_ = 0;
};

}  // namespace quill
