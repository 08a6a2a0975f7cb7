/*
 * Sends one Firebase ad-impression event for each paid impression. The first component to wake
 * subscribes through a static listener and sets `subscribed`, which makes later copies stop at
 * once; destroying the owner clears both, so a new copy can take over.
 */
#include "kit/ads/VornixFirebaseMaxEvent.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "kit/ads/RevenueSubscription.h"
#include "services/Services.h"
#include "services/firebase/FirebaseNames.h"
#include "services/mediation/MediationService.h"

namespace quill {

namespace {

// The owner is kept only so that OnDestroy can tell the listening copy from a duplicate; events do
// not go through it.
struct FirebaseListener {
    RevenueSubscription subscription;
    Ref<VornixFirebaseMaxEvent> owner;
};
FirebaseListener& firebaseListener() {
    static FirebaseListener l;
    return l;
}

}  // namespace

void VornixFirebaseMaxEvent::Awake() {
    if (subscribed) {
        Debug::Log("Ignoring duplicate adjust max subscription");
        return;
    }
    MediationService::Get();
    FirebaseListener& l = firebaseListener();
    l.owner = this;
    // runCallback is static and uses no component, so it is passed straight in as the handler.
    l.subscription.Subscribe(MediationService::Current(), &VornixFirebaseMaxEvent::runCallback);
    subscribed = true;
    DontDestroyOnLoad(gameObject());
}

void VornixFirebaseMaxEvent::OnDestroy() {
    // The listening copy takes its handlers along; a copy made later may listen instead.
    FirebaseListener& l = firebaseListener();
    // A duplicate fails the id test and leaves the handlers alone.
    if (subscribed && l.owner.rawId() == GetInstanceID()) {
        l.subscription.Clear();
        l.owner = nullptr;
        subscribed = false;
    }
}

void VornixFirebaseMaxEvent::runCallback(const std::string& format, const MediationAdInfo& adInfo) {
    // Firebase needs the currency next to the value to count it as revenue.
    const std::vector<FirebaseParameter> parameters = {
        {FirebaseNames::ParameterAdPlatform, "AppLovin"},
        {FirebaseNames::ParameterAdSource, adInfo.networkName},
        {FirebaseNames::ParameterAdUnitName, adInfo.adUnitId},
        {FirebaseNames::ParameterAdFormat, format},
        {FirebaseNames::ParameterCurrency, "USD"},
        {FirebaseNames::ParameterValue, adInfo.revenue},
    };
    Services::Firebase().LogEvent(FirebaseNames::EventAdImpression, parameters);
}

namespace {
Registration<VornixFirebaseMaxEvent, Behaviour> vornixFirebaseMaxEventType(
    "VornixFirebaseMaxEvent",
    [](auto& t) { t.StaticField("subscribed", &VornixFirebaseMaxEvent::subscribed); });
}  // namespace

}  // namespace quill
