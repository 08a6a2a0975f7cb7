/*
 * Holds the run's channels and scheduled notifications in memory and journals each call it
 * accepts. Both ways of sending end in Schedule, which needs the channel to be registered first. A
 * refused call logs an error, changes nothing and leaves no journal entry.
 */
#include "services/notifications/NotificationCenterLocal.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "services/journal/Journal.h"
#include "services/notifications/NotificationCenterCalls.h"

namespace quill {

void NotificationCenterLocal::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (channel.id.empty() || channel.importance < 0 || channel.importance > 4) {
        Debug::LogError("Notifications: channel \"" + channel.id + "\" refused: it needs an id " +
                        "and an importance from 0 to 4, got " + std::to_string(channel.importance));
        return;
    }
    channels_[channel.id] = channel;
    Journal::Append(NotificationCenterCalls::RegisterChannel(channel));
}

int NotificationCenterLocal::SendNotification(const LocalNotification& notification,
                                              const std::string& channelId) {
    // One above the highest id held: with 2 and 7 scheduled the next is 8. With nothing scheduled,
    // as after CancelAllNotifications, numbering starts at 1 again.
    int id = 1;
    for (const auto& s : scheduled_) id = std::max(id, s.id + 1);
    return Schedule(notification, channelId, id, false) ? id : -1;
}

void NotificationCenterLocal::SendNotificationWithExplicitID(const LocalNotification& notification,
                                                             const std::string& channelId, int id) {
    Schedule(notification, channelId, id, true);
}

bool NotificationCenterLocal::Schedule(const LocalNotification& notification,
                                       const std::string& channelId, int id, bool explicitId) {
    if (!channels_.contains(channelId)) {
        Debug::LogError("Notifications: \"" + notification.title + "\" refused: no channel \"" +
                        channelId + "\" was registered");
        return false;
    }
    // Erasing first keeps ids unique in the list. It comes after the channel check, so a refused
    // call leaves the notification that already holds this id in place.
    std::erase_if(scheduled_, [id](const ScheduledNotification& s) { return s.id == id; });
    scheduled_.push_back({id, channelId, notification});
    Journal::Append(NotificationCenterCalls::Schedule(scheduled_.back(), explicitId));
    return true;
}

// Channels stay registered, and the call is journaled even if nothing was scheduled.
void NotificationCenterLocal::CancelAllNotifications() {
    scheduled_.clear();
    Journal::Append(NotificationCenterCalls::CancelAll());
}

}  // namespace quill
