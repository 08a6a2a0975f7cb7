/*
 * Hands a row's texts, id and delay to VornixNotifs, which schedules it on kChannelId.
 */
#include "kit/analytics/NotificationVX.h"

#include "kit/analytics/VornixNotifs.h"

namespace quill {

void NotificationVX::sendNotification() const {
    VornixNotifs::CreateTimeIntervalNotifs(title, body, VornixNotifs::kChannelId, id, hours,
                                           minutes, seconds);
}

}  // namespace quill
