#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

struct MediationAdInfo;

// Forwards every paid ad impression to Firebase Analytics as its standard ad-impression event.
// When created it listens to the revenue-paid events of all six ad formats, once per run
// (`subscribed`): a later copy logs and stays in its own scene; the listening copy survives
// scene loads. Events go out at once, without waiting for the analytics start-up.
class VornixFirebaseMaxEvent : public Behaviour {
public:
    // A copy listens to the mediation service for this run.
    static inline bool subscribed = false;

    void Awake() override;
    void OnDestroy() override;

    // One paid impression of the format labelled `format` ("INTER", "REWARDED", "BANNER", ...).
    static void runCallback(const std::string& format, const MediationAdInfo& adInfo);
};

}  // namespace quill
