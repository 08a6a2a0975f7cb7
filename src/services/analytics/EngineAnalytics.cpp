/*
 * Holds the current analytics client, creating the journaling one when none is set.
 */
#include "services/analytics/EngineAnalytics.h"

#include "services/analytics/EngineAnalyticsLocal.h"

namespace quill {

namespace {
std::unique_ptr<IEngineAnalytics>& slot() {
    // Never deleted, so code running during program exit can still reach the client.
    static auto* s = new std::unique_ptr<IEngineAnalytics>;
    return *s;
}
}  // namespace

IEngineAnalytics& EngineAnalytics::Get() {
    if (!slot()) slot() = std::make_unique<EngineAnalyticsLocal>();
    return *slot();
}

void EngineAnalytics::Install(std::unique_ptr<IEngineAnalytics> client) {
    slot() = std::move(client);
}

}  // namespace quill
