/*
 * Supplies the identity values of tracking records. The user id and the advertising id both come
 * from the device's unique identifier, so they stay the same between runs, while the session id is
 * random.
 */
#include "kit/analytics/TrackingDeviceInfo.h"

#include <sys/utsname.h>

#include <random>

#include "engine/core/Application.h"
#include "engine/net/Digest.h"
#include "services/core/ServiceQueue.h"

namespace quill {

namespace {
const char kAdvertisingIdOwner = 0;  // tags our queued answers
}  // namespace

std::string TrackingDeviceInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int64_t TrackingDeviceInfo::sessionId() {
    static const int64_t id = [] {
        std::random_device rd;
        const uint64_t v = (uint64_t(rd()) << 32) ^ rd();
        // The shift clears the sign bit and the lowest bit is then set, so the id is always odd: v
        // = 8 gives 4, then 5, and v = 0 gives 1.
        return int64_t(v >> 1) | 1;  // positive, never 0
    }();
    return id;
}

std::string TrackingDeviceInfo::userId() {
    return Application::deviceUniqueIdentifier();
}

std::string TrackingDeviceInfo::advertisingId() {
    // The prefix makes this digest differ from a plain MD5 of the identifier.
    const std::string h = Digest::Md5Hex("advertising-id:" + Application::deviceUniqueIdentifier());
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
           "-" + h.substr(20, 12);
}

void TrackingDeviceInfo::RequestAdvertisingIdentifier(AdvertisingIdCallback done) {
    ServiceQueue::Post(&kAdvertisingIdOwner, "advertising id", [done = std::move(done)] {
        if (done) done(advertisingId());
    });
}

}  // namespace quill
