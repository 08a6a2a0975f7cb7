/*
 * Fetches the messaging registration token at start-up and notes when the request has completed.
 * Awake records the instance, then Start launches a coroutine that checks the task once per frame,
 * so the game keeps running meanwhile.
 */
#include "kit/analytics/VornixFCM.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "services/Services.h"

namespace quill {

void VornixFCM::Awake() {
    _instance = this;
    DontDestroyOnLoad(gameObject());
}

void VornixFCM::Start() {
    InitializeFCM();
}

void VornixFCM::OnDestroy() {
    // If a newer component has taken over _instance, the older one leaves it alone.
    if (_instance.rawId() == GetInstanceID()) _instance = nullptr;
}

void VornixFCM::InitializeFCM() {
    Debug::Log("InitializeFCM");
    StartCoroutine(GetTokenAsync());
}

Routine VornixFCM::GetTokenAsync() {
    Debug::Log("Start GetTokenAsync");
    auto task = Services::Messaging().GetTokenAsync();
    Debug::Log("Start task");
    while (!task.IsCompleted()) co_await WaitForEndOfFrame();
    tokenReceived_ = true;
    Debug::Log("Received Registration Token");
}

namespace {
Registration<VornixFCM, Behaviour> vornixFcmType("VornixFCM", [](auto& t) {
    // Callable by name as well; each call starts another token request.
    t.Method("InitializeFCM", &VornixFCM::InitializeFCM);
    t.template ReadOnly<bool>("tokenReceived",
                              [](const VornixFCM& f) { return f.tokenReceived(); });
});
}  // namespace

}  // namespace quill
