#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

// Asks Firebase Cloud Messaging for the device's registration token when it starts; the request
// itself registers the device for push messages. The token is neither kept nor logged. The
// latest one created is the instance and survives scene loads (no duplicate check).
class VornixFCM : public Behaviour {
public:
    static VornixFCM* Instance() { return _instance.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeFCM();
    // Asks for the token, then checks at the end of every frame until it has arrived.
    Routine GetTokenAsync();

    // Set once the token arrived in this run.
    bool tokenReceived() const { return tokenReceived_; }

private:
    static inline Ref<VornixFCM> _instance;
    bool tokenReceived_ = false;
};

}  // namespace quill
