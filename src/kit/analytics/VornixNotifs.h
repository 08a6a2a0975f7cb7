#pragma once
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/notifications/LocalNotification.h"
#include "services/notifications/NotificationIntent.h"

namespace quill {

// The kit's local notifications over the platform's notification service: the default
// channel, notifications scheduled a delay from now, cancelling, and the notification that
// opened the app. As a scene component (single instance, survives scene loads) it registers
// the default channel when it starts. The operations are static, main thread only.
class VornixNotifs : public Behaviour {
public:
    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kChannelName = "Default Channel";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr int kDefaultImportance = 3;

    static VornixNotifs* instance() { return _instance.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Registers the channel "channel_id", "Default Channel", "Generic notifications", 3.
    static void SetDefaultChannel();
    // Importance as the platform counts: 3 is the default.
    static void SetChannel(const std::string& a_ChannelId, const std::string& a_Name,
                           const std::string& a_Description, int a_Importance);

    // Schedules at the current time plus the hours, then minutes, then seconds, under `a_id`.
    static void CreateTimeIntervalNotifs(const std::string& a_Title, const std::string& a_Text,
                                         const std::string& a_ChannelId, int a_id, int a_hours,
                                         int a_minutes, int a_seconds);
    // The same with the id chosen by the platform, which is returned (-1: refused).
    static int CreateTimeIntervalNotifs(const std::string& a_Title, const std::string& a_Text,
                                        const std::string& a_ChannelId, int a_hours, int a_minutes,
                                        int a_seconds);
    // Ready notifications keep their own fire time.
    static void CreateTimeIntervalNotifs(const LocalNotification& a_Notification,
                                         const std::string& a_ChannelId, int a_id);
    static int CreateTimeIntervalNotifs(const LocalNotification& a_Notification,
                                        const std::string& a_ChannelId);

    static std::optional<NotificationIntent> GetNotifUserOpenAppWith();
    static void RemoveAllNotifs();

    // The notification built by the time-interval overloads.
    static LocalNotification Build(const std::string& title, const std::string& text, int hours,
                                   int minutes, int seconds);

private:
    static inline Ref<VornixNotifs> _instance;
};

}  // namespace quill
