#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "services/adjust/IAdjust.h"
#include "services/firebase/IFirebase.h"
#include "services/gameanalytics/IGameAnalytics.h"
#include "services/notifications/INotificationCenter.h"
#include "services/push/IFirebaseMessaging.h"
#include "services/social/IFacebook.h"

namespace quill {

// Which client of each outside service the game talks to now: the local one (journaling) by
// default, made on first use; tests install doubles. Fetch the client at each use rather than
// keeping the reference: installing another destroys the previous one.
class Services {
public:
    static IGameAnalytics& GameAnalytics();
    static IFirebase& Firebase();
    static IAdjust& Adjust();
    static IFirebaseMessaging& Messaging();
    static IFacebook& Facebook();
    static INotificationCenter& Notifications();

    // nullptr puts a fresh local client back.
    static void Set(std::unique_ptr<IGameAnalytics> client);
    static void Set(std::unique_ptr<IFirebase> client);
    static void Set(std::unique_ptr<IAdjust> client);
    static void Set(std::unique_ptr<IFirebaseMessaging> client);
    static void Set(std::unique_ptr<IFacebook> client);
    static void Set(std::unique_ptr<INotificationCenter> client);

    // Makes a T (a double, or a local client with scripted settings), installs it in the slot
    // of its interface and returns it: `auto& ga = Services::Install<GameAnalyticsDouble>();`.
    template <class T, class... Args>
    static T& Install(Args&&... args) {
        auto client = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *client;
        if constexpr (std::is_base_of_v<IGameAnalytics, T>) {
            Set(std::unique_ptr<IGameAnalytics>(std::move(client)));
        } else if constexpr (std::is_base_of_v<IFirebase, T>) {
            Set(std::unique_ptr<IFirebase>(std::move(client)));
        } else if constexpr (std::is_base_of_v<IAdjust, T>) {
            Set(std::unique_ptr<IAdjust>(std::move(client)));
        } else if constexpr (std::is_base_of_v<IFirebaseMessaging, T>) {
            Set(std::unique_ptr<IFirebaseMessaging>(std::move(client)));
        } else if constexpr (std::is_base_of_v<IFacebook, T>) {
            Set(std::unique_ptr<IFacebook>(std::move(client)));
        } else {
            static_assert(std::is_base_of_v<INotificationCenter, T>, "not a service client");
            Set(std::unique_ptr<INotificationCenter>(std::move(client)));
        }
        return ref;
    }

    // A fresh run: local clients again, no completion still queued, the journal reset
    // (Journal::Reset: file closed, nothing queued, empty view).
    static void Reset();
};

}  // namespace quill
