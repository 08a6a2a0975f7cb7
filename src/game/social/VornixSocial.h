#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// The kit's social singleton: the first one survives scene loads, later ones remove
// themselves. It has no behaviour of its own.
class VornixSocial : public Behaviour {
public:
    static inline Ref<VornixSocial> _instance;

    void Awake() override;
    void Start() override {}
};

}  // namespace quill
