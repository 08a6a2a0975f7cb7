/*
 * Turns the calls of the Adjust clients into ordered JSON objects, so the journal and the test log
 * hold the same shape. Keys appear in the order written here, and optional parts are left out
 * rather than written as null.
 */
#include "services/adjust/AdjustCalls.h"

#include "services/journal/Journal.h"

namespace quill {

namespace {
// A key given twice keeps its first position but takes the last value: a=1, b=2, a=3 becomes
// {"a":"3","b":"2"}.
nlohmann::ordered_json Params(const AdjustEvent::Parameters& params) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) out[key] = value;
    return out;
}
}  // namespace

nlohmann::ordered_json AdjustCalls::Initialize(const AdjustConfig& config) {
    return {{"service", kService},
            {"call", "initialize"},
            {"appToken", Journal::MaskSecret(config.appToken)},
            {"environment", NameOf(config.environment)}};
}

nlohmann::ordered_json AdjustCalls::TrackEvent(const AdjustEvent& event) {
    nlohmann::ordered_json e = {
        {"service", kService}, {"call", "trackEvent"}, {"eventToken", event.eventToken()}};
    // Tests whether revenue was set, not its amount, so an explicit revenue of 0 is still written
    // with its currency.
    if (event.revenue()) {
        e["revenue"] = *event.revenue();
        e["currency"] = event.currency();
    }
    if (!event.callbackParameters().empty())
        e["callbackParameters"] = Params(event.callbackParameters());
    if (!event.partnerParameters().empty())
        e["partnerParameters"] = Params(event.partnerParameters());
    return e;
}

nlohmann::ordered_json AdjustCalls::TrackAdRevenue(const AdjustAdRevenue& r) {
    return {{"service", kService},    {"call", "trackAdRevenue"},  {"source", r.source()},
            {"revenue", r.revenue()}, {"currency", r.currency()},  {"network", r.network()},
            {"unit", r.unit()},       {"placement", r.placement()}};
}

}  // namespace quill
