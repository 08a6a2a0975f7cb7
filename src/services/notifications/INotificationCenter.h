#pragma once
#include <optional>
#include <string>

#include "services/notifications/LocalNotification.h"
#include "services/notifications/NotificationChannel.h"
#include "services/notifications/NotificationIntent.h"

namespace quill {

// The platform's local notifications: channels, scheduling, cancelling, and the notification
// that opened the app. Reached through Services::Notifications().
class INotificationCenter {
public:
    virtual ~INotificationCenter() = default;

    // Registering a channel id again updates it.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // The platform picks the id and returns it; -1 when refused (unknown channel).
    virtual int SendNotification(const LocalNotification& notification,
                                 const std::string& channelId) = 0;
    // A notification already holding `id` is replaced.
    virtual void SendNotificationWithExplicitID(const LocalNotification& notification,
                                                const std::string& channelId, int id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual std::optional<NotificationIntent> GetLastNotificationIntent() const = 0;
};

}  // namespace quill
