#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "kit/analytics/NotificationVX.h"

namespace quill {

// Schedules the local notifications of the table `notifsCsvFile` (a text file under content/,
// e.g. "tables/notifications.csv") when the remote switch "SendNotification" reads "1": each
// start it cancels what was scheduled before and schedules one notification per category,
// drawn at random.
//
// The table: one notification per line, no header, lines ending in CR or CR LF, fields split at
// "," and never unquoted (a comma in a text splits it): id, title, body, hours, minutes,
// seconds, category. Double quotes are dropped from the body. A line with fewer than seven
// fields or a field that is not a whole number where one is due ends the parse with a
// ContentError naming the file, the line and the field; the rows before it stay in
// `listNotif` and nothing is scheduled in that run. Line ends after the last line are fine.
class VornixNotifsManager : public Behaviour {
public:
    using Table = std::map<std::string, std::vector<NotificationVX>>;

    static constexpr const char* kSendNotification = "SendNotification";
    static constexpr int kFieldCount = 7;

    // The table's path under content/.
    std::string notifsCsvFile;
    // Category -> its notifications, in table order.
    Table listNotif;
    // Read by no one here.
    int32_t SendNotifCohorts = 0;

    // The table path as last loaded, for the build tooling.
    static inline std::string notifsCsvFileStatic;
    static inline char lineSeperator = '\r';
    static inline std::string fieldSeperator = ",";
    // Set once a manager has started.
    static inline bool isOnAGO = false;

    // What the manager needs of the remote configuration (VornixRemoteConfig installs it):
    // register an integer default, fetch (the callback runs once, after success or failure),
    // and a value's text form ("1" for the number 1).
    struct RemoteConfig {
        std::function<void(const std::string& key, int defaultValue)> SetDefaultValue;
        std::function<void(std::function<void()> callback)> FetchValues;
        std::function<std::string(const std::string& key)> GetValueText;
    };
    // Until one is installed the manager answers itself with its default a frame after the
    // fetch is asked for, as a failed fetch would, and warns once. Empty: that again.
    static void SetRemoteConfig(RemoteConfig remote);

    void Start() override;

    void CallBackRemote();
    // Reports the notification the app was opened from, if any.
    void GetNotification();
    // Reads `notifsCsvFile` into a fresh `listNotif`. Throws ContentError.
    void ParseNotification();
    void SendAbtestNotification();

    // Adds the rows of `text` to `into`; `source` names the file in errors. Throws ContentError
    // at the first bad line, leaving the rows before it in `into`.
    static void ParseTable(const std::string& text, const std::string& source, Table& into);

    // The table field sets this.
    void SetCsvFile(const std::string& path);
};

}  // namespace quill
