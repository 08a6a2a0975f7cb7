#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// The kit's ad host: the scene component the wrapper's retry waits run on. One for the whole
// run: the first one created becomes the instance, survives scene loads and has the wrapper copy
// its ad settings; any later copy destroys itself.
class VornixAds : public Behaviour {
public:
    // The live host, or nullptr.
    static VornixAds* Instance() { return instance.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<VornixAds> instance;
};

}  // namespace quill
