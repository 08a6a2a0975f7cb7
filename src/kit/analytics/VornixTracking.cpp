/*
 * Builds the JSON body of a tracking post by inserting the record's members one at a time.
 */
#include "kit/analytics/VornixTracking.h"

#include <nlohmann/json.hpp>

namespace quill {

std::string VornixTracking::ToJson() const {
    // Plain json sorts its keys; ordered_json keeps insertion order, so moving an assignment below
    // changes the signed bytes.
    nlohmann::ordered_json j;
    j["idfa"] = idfa;
    j["bundle_id"] = bundle_id;
    j["session_id"] = session_id;
    j["os"] = os;
    j["build"] = build;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Metrics& m : metrics) {
        nlohmann::ordered_json e;
        e["evt"] = m.evt;
        e["value"] = m.value;
        e["ts"] = m.ts;
        list.push_back(std::move(e));
    }
    j["metrics"] = std::move(list);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace quill
