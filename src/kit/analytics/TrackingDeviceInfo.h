#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace quill {

// What the tracking record says about this device and run, where the engine has no call of its
// own: the operating-system description, the analytics session and user ids, and the
// advertising id. Main thread only.
class TrackingDeviceInfo {
public:
    // "Linux 6.1.0-18-amd64 x86_64": system name, release and machine.
    static std::string operatingSystem();
    // A random positive 64-bit id made once per run.
    static int64_t sessionId();
    // The analytics user: stable per data folder (the device's unique identifier).
    static std::string userId();

    using AdvertisingIdCallback = std::function<void(const std::string& advertisingId)>;
    // Asks for the advertising id; `done` runs in a later frame on the main thread, never inside
    // this call. A desktop has no advertising id, so a stable one is derived from the device's
    // unique identifier and laid out like one (8-4-4-4-12 lower-case hex digits).
    static void RequestAdvertisingIdentifier(AdvertisingIdCallback done);
    static std::string advertisingId();
};

}  // namespace quill
