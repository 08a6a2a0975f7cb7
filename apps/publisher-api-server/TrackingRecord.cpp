/*
 * Converts a tracking body to a record and back to its compact text. Parse either returns a record
 * with every field present and at least one metric, or throws. Canonical rebuilds the text from
 * the known fields alone, so comparing it with the body also reveals extra members, which Parse
 * ignores.
 */
#include "TrackingRecord.h"

#include <nlohmann/json.hpp>

#include "ServerError.h"

namespace quill::apiserver {

namespace {

std::string Text(const nlohmann::json& obj, const char* field, const std::string& where) {
    auto it = obj.find(field);
    if (it == obj.end() || !it->is_string())
        throw ServerError("tracking record: field '" + where + field + "' must be a text");
    return it->get<std::string>();
}

}  // namespace

TrackingRecord TrackingRecord::Parse(const std::string& body) {
    // With exceptions off, bad JSON comes back as a discarded value, which is reported as a
    // ServerError like the other shape errors.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) throw ServerError("tracking record: the body is not JSON");
    if (!j.is_object()) throw ServerError("tracking record: the body is not a JSON object");
    TrackingRecord r;
    r.idfa = Text(j, "idfa", "");
    r.bundleId = Text(j, "bundle_id", "");
    r.sessionId = Text(j, "session_id", "");
    r.os = Text(j, "os", "");
    r.build = Text(j, "build", "");
    auto m = j.find("metrics");
    if (m == j.end() || !m->is_array() || m->empty())
        throw ServerError("tracking record: field 'metrics' must be a list of at least one");
    for (size_t i = 0; i < m->size(); ++i) {
        const nlohmann::json& e = (*m)[i];
        // The prefix places a fault inside the list: a missing "ts" in the second metric is
        // reported as 'metrics[1].ts'.
        const std::string where = "metrics[" + std::to_string(i) + "].";
        if (!e.is_object()) throw ServerError("tracking record: " + where + " is not an object");
        r.metrics.push_back({Text(e, "evt", where), Text(e, "value", where), Text(e, "ts", where)});
    }
    return r;
}

std::string TrackingRecord::Canonical() const {
    // ordered_json keeps insertion order, so these assignments fix the output order. Plain json
    // would sort the keys and put "build" first.
    nlohmann::ordered_json j;
    j["idfa"] = idfa;
    j["bundle_id"] = bundleId;
    j["session_id"] = sessionId;
    j["os"] = os;
    j["build"] = build;
    j["metrics"] = nlohmann::ordered_json::array();
    for (const Metric& m : metrics)
        j["metrics"].push_back({{"evt", m.evt}, {"value", m.value}, {"ts", m.ts}});
    return j.dump();
}

}  // namespace quill::apiserver
