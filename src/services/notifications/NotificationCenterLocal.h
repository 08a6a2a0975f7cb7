#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/notifications/INotificationCenter.h"
#include "services/notifications/ScheduledNotification.h"

namespace quill {

// The notification client the game runs with: it keeps the channels and the scheduled
// notifications of this run and journals every registration, schedule and cancel. Nothing is
// shown on the desktop. A notification for a channel never registered is refused with an
// error, as is a channel with an importance outside 0..4. `launchIntent` is what
// GetLastNotificationIntent answers (none unless a test or tool sets it).
class NotificationCenterLocal : public INotificationCenter {
public:
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification,
                         const std::string& channelId) override;
    void SendNotificationWithExplicitID(const LocalNotification& notification,
                                        const std::string& channelId, int id) override;
    void CancelAllNotifications() override;
    std::optional<NotificationIntent> GetLastNotificationIntent() const override {
        return launchIntent;
    }

    std::optional<NotificationIntent> launchIntent;

    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }

private:
    bool Schedule(const LocalNotification& notification, const std::string& channelId, int id,
                  bool explicitId);

    std::map<std::string, NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
};

}  // namespace quill
