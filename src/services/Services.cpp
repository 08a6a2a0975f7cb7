/*
 * Holds one client for each outside service and creates the local one when a getter finds its slot
 * empty. Set replaces what a slot owns and destroys the previous client, so a null pointer simply
 * empties the slot until the next getter call. Reset empties all the slots and then clears the
 * state that the service modules keep outside them.
 */
#include "services/Services.h"

#include "services/adjust/AdjustLocal.h"
#include "services/analytics/EngineAnalytics.h"
#include "services/core/ServiceQueue.h"
#include "services/firebase/FirebaseLocal.h"
#include "services/gameanalytics/GameAnalyticsLocal.h"
#include "services/journal/Journal.h"
#include "services/mail/MailService.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"
#include "services/notifications/NotificationCenterLocal.h"
#include "services/push/FirebaseMessagingLocal.h"
#include "services/review/StoreReview.h"
#include "services/social/FacebookLocal.h"

namespace quill {

namespace {

struct Slots {
    std::unique_ptr<IGameAnalytics> gameAnalytics;
    std::unique_ptr<IFirebase> firebase;
    std::unique_ptr<IAdjust> adjust;
    std::unique_ptr<IFirebaseMessaging> messaging;
    std::unique_ptr<IFacebook> facebook;
    std::unique_ptr<INotificationCenter> notifications;
};

// Built on the first call, so the slots exist even when a static initialiser elsewhere asks for a
// service.
Slots& slots() {
    static Slots s;
    return s;
}

// Callers name only the local class; the interface is deduced from the slot. The local class has
// to derive from that interface and be constructible without arguments.
template <class Local, class Interface>
Interface& Get(std::unique_ptr<Interface>& slot) {
    if (!slot) slot = std::make_unique<Local>();
    return *slot;
}

}  // namespace

IGameAnalytics& Services::GameAnalytics() {
    return Get<GameAnalyticsLocal>(slots().gameAnalytics);
}

IFirebase& Services::Firebase() {
    return Get<FirebaseLocal>(slots().firebase);
}

IAdjust& Services::Adjust() {
    return Get<AdjustLocal>(slots().adjust);
}

IFirebaseMessaging& Services::Messaging() {
    return Get<FirebaseMessagingLocal>(slots().messaging);
}

IFacebook& Services::Facebook() {
    return Get<FacebookLocal>(slots().facebook);
}

INotificationCenter& Services::Notifications() {
    return Get<NotificationCenterLocal>(slots().notifications);
}

// The pointer's type picks the slot. A bare nullptr fits all six overloads and does not compile,
// so pass an empty std::unique_ptr of the wanted interface.
void Services::Set(std::unique_ptr<IGameAnalytics> client) {
    slots().gameAnalytics = std::move(client);
}

void Services::Set(std::unique_ptr<IFirebase> client) {
    slots().firebase = std::move(client);
}

void Services::Set(std::unique_ptr<IAdjust> client) {
    slots().adjust = std::move(client);
}

void Services::Set(std::unique_ptr<IFirebaseMessaging> client) {
    slots().messaging = std::move(client);
}

void Services::Set(std::unique_ptr<IFacebook> client) {
    slots().facebook = std::move(client);
}

void Services::Set(std::unique_ptr<INotificationCenter> client) {
    slots().notifications = std::move(client);
}

void Services::Reset() {
    // References handed out earlier dangle after this; fetch the clients again.
    Slots& s = slots();
    s.gameAnalytics.reset();
    s.firebase.reset();
    s.adjust.reset();
    s.messaging.reset();
    s.facebook.reset();
    s.notifications.reset();
    MediationService::Reset();
    SimulatedAdNetwork::ClearScript();
    StoreReview::Reset();
    EngineAnalytics::Reset();
    MailService::Reset();
    // The queue and the journal come last, so whatever the steps above might still add to them is
    // dropped too.
    ServiceQueue::Clear();
    Journal::Reset();
}

}  // namespace quill
