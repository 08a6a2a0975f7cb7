#pragma once
#include "engine/scene/Component.h"

namespace quill {

// The analytics service's scene object, which its client library expects in the first scene
// (the kit refuses to start analytics without it). One lives for the whole run: it survives
// scene loads and a later copy removes its own object.
class GameAnalytics : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // The live one, or nullptr.
    static GameAnalytics* Instance();

private:
    static inline Ref<GameAnalytics> instance_;
};

}  // namespace quill
