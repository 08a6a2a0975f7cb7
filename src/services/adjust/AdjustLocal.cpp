/*
 * Journals Adjust calls and plays the service's answer after a delay. Tracking calls pass through
 * Send, which holds their entries until Initialize succeeds and then lets them straight through.
 * Initialize also queues Answer, which fills in the ad id and attribution before telling the
 * waiting callers.
 */
#include "services/adjust/AdjustLocal.h"

#include <openssl/evp.h>

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "services/adjust/AdjustCalls.h"
#include "services/core/ServiceQueue.h"
#include "services/journal/Journal.h"

namespace quill {

AdjustLocal::~AdjustLocal() {
    ServiceQueue::Cancel(this);
}

std::string AdjustLocal::DeviceAdid() {
    // The fixed prefix makes the ad id differ from a plain hash of the device id. Changing it
    // would give every device a new id.
    const std::string seed = "adjust adid " + Application::deviceUniqueIdentifier();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(seed.data(), seed.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Only the first 16 bytes of the digest are used, two digits each, high half first: byte 0xA7
    // gives "a7", and 16 bytes give 32 digits.
    for (unsigned int i = 0; i < 16 && i < size; ++i) {
        id += hex[digest[i] >> 4];
        id += hex[digest[i] & 15];
    }
    return id;
}

void AdjustLocal::Initialize(const AdjustConfig& config) {
    if (started_) {
        Debug::LogWarning("Adjust: already started; Initialize ignored");
        return;
    }
    // A refused start leaves `started_` false and the held entries in place, so a later call with
    // a token can still start and send them.
    if (config.appToken.empty()) {
        Debug::LogError("Adjust: the configuration has no app token; not started");
        return;
    }
    started_ = true;
    config_ = config;
    // The start-up entry goes first, so the journal shows it ahead of the held calls, which follow
    // in the order they were made.
    Journal::Append(AdjustCalls::Initialize(config_));
    for (auto& entry : std::exchange(held_, {})) Journal::Append(std::move(entry));
    ServiceQueue::Post(
        this, "Adjust start-up answer", [this] { Answer(); }, adidDelaySeconds);
}

void AdjustLocal::Answer() {
    // Set before the callbacks run: one that calls GetAdidAsync again is then posted to the queue
    // instead of joining the waiting list.
    adid_ = DeviceAdid();
    attribution_ = AdjustAttribution{"", "Organic", "Organic", "", "", "", adid_};
    for (auto& callback : std::exchange(adidWaiters_, {}))
        World::Guard("Adjust ad id callback", [&] { callback(adid_); });
    if (config_.attributionChanged)
        World::Guard("Adjust attribution callback",
                     [&] { config_.attributionChanged(attribution_); });
}

void AdjustLocal::Send(nlohmann::ordered_json entry) {
    if (started_) {
        Journal::Append(std::move(entry));
        return;
    }
    if (held_.size() < kMaxHeld) {
        held_.push_back(std::move(entry));
        return;
    }
    // Warns once for this object's lifetime; further calls over the limit are dropped silently.
    if (!warnedFull_) {
        warnedFull_ = true;
        Debug::LogWarning("Adjust: not started and " + std::to_string(kMaxHeld) +
                          " calls waiting; later calls are dropped");
    }
}

void AdjustLocal::TrackEvent(const AdjustEvent& event) {
    if (event.eventToken().empty()) {
        Debug::LogError("Adjust: an event without a token is not tracked");
        return;
    }
    Send(AdjustCalls::TrackEvent(event));
}

void AdjustLocal::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    if (adRevenue.source().empty()) {
        Debug::LogError("Adjust: ad revenue without a source is not tracked");
        return;
    }
    Send(AdjustCalls::TrackAdRevenue(adRevenue));
}

void AdjustLocal::GetAdidAsync(std::function<void(const std::string& adid)> callback) {
    if (!callback) return;
    if (adid_.empty()) {
        adidWaiters_.push_back(std::move(callback));
        return;
    }
    ServiceQueue::Post(this, "Adjust ad id callback",
                       [callback = std::move(callback), id = adid_] { callback(id); });
}

}  // namespace quill
