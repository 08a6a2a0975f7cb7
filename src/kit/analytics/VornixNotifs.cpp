/*
 * Wraps the platform's notification service in static calls, with a scene component that registers
 * the default channel in Start. The overloads that take a delay turn it into a fire time in Build
 * and pass the result to the overloads that take a ready notification, which hand it to the
 * service. Only the default channel is registered here; a caller using another channel id has to
 * call SetChannel for it first.
 */
#include "kit/analytics/VornixNotifs.h"

#include <chrono>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "services/Services.h"

namespace quill {

void VornixNotifs::Awake() {
    if (VornixNotifs* live = _instance.get(); live && live != this) {
        Destroy(this);
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
}

void VornixNotifs::Start() {
    Debug::Log("Initialize Notification");
    SetDefaultChannel();
}

void VornixNotifs::OnDestroy() {
    // Only the current instance clears the reference; a duplicate on its way out leaves it alone.
    if (_instance.rawId() == GetInstanceID()) _instance = nullptr;
}

void VornixNotifs::SetDefaultChannel() {
    SetChannel(kChannelId, kChannelName, kChannelDescription, kDefaultImportance);
}

void VornixNotifs::SetChannel(const std::string& a_ChannelId, const std::string& a_Name,
                              const std::string& a_Description, int a_Importance) {
    Services::Notifications().RegisterNotificationChannel(
        {a_ChannelId, a_Name, a_Description, a_Importance});
}

// The parts simply add up and need not stay below 60: at 10:00, both 1 h 30 min and 0 h 90 min
// give 11:30. All zeros mean now, and negative parts give a time in the past.
LocalNotification VornixNotifs::Build(const std::string& title, const std::string& text, int hours,
                                      int minutes, int seconds) {
    auto fire = std::chrono::system_clock::now();
    fire += std::chrono::hours(hours);
    fire += std::chrono::minutes(minutes);
    fire += std::chrono::seconds(seconds);
    return {title, text, fire};
}

void VornixNotifs::CreateTimeIntervalNotifs(const std::string& a_Title, const std::string& a_Text,
                                            const std::string& a_ChannelId, int a_id, int a_hours,
                                            int a_minutes, int a_seconds) {
    CreateTimeIntervalNotifs(Build(a_Title, a_Text, a_hours, a_minutes, a_seconds), a_ChannelId,
                             a_id);
}

// Differs from the overload above only by the missing id, so the number of integers selects the
// method. With 1, 0, 30 the delay is 1 h 0 min 30 s; with 7, 1, 0, 30 the 7 is the id.
int VornixNotifs::CreateTimeIntervalNotifs(const std::string& a_Title, const std::string& a_Text,
                                           const std::string& a_ChannelId, int a_hours,
                                           int a_minutes, int a_seconds) {
    return CreateTimeIntervalNotifs(Build(a_Title, a_Text, a_hours, a_minutes, a_seconds),
                                    a_ChannelId);
}

void VornixNotifs::CreateTimeIntervalNotifs(const LocalNotification& a_Notification,
                                            const std::string& a_ChannelId, int a_id) {
    Services::Notifications().SendNotificationWithExplicitID(a_Notification, a_ChannelId, a_id);
}

// The returned id is the only handle on this notification, as the caller did not choose one.
int VornixNotifs::CreateTimeIntervalNotifs(const LocalNotification& a_Notification,
                                           const std::string& a_ChannelId) {
    return Services::Notifications().SendNotification(a_Notification, a_ChannelId);
}

std::optional<NotificationIntent> VornixNotifs::GetNotifUserOpenAppWith() {
    return Services::Notifications().GetLastNotificationIntent();
}

void VornixNotifs::RemoveAllNotifs() {
    Services::Notifications().CancelAllNotifications();
}

namespace {
Registration<VornixNotifs, Behaviour> vornixNotifsType("VornixNotifs", [](auto&) {});
}  // namespace

}  // namespace quill
