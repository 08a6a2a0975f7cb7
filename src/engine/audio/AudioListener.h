#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace quill {

// The ears of the scene (usually on the main camera). The statics are global: `volume` scales
// every sound (a pause dialog sets it to 0), `pause` freezes every source that does not
// ignore it. Both are read once per frame, so plain writes take effect. Sources with a
// spatialBlend fade with their distance to the first enabled listener.
class AudioListener : public Behaviour {
public:
    static inline float volume = 1;
    static inline bool pause = false;

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled listener, or nullptr.
    static AudioListener* current();

private:
    bool tracked_ = false;
};

}  // namespace quill
