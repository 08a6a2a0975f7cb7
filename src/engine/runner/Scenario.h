#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/runner/ScenarioStep.h"

namespace quill {

// A stored pref is an int or a text.
using ScenarioPref = std::variant<int, std::string>;

// A parsed scenario file; see ScenarioParser for the form.
struct Scenario {
    std::string file;  // as given to the parser, for messages
    std::string name;
    std::map<std::string, ScenarioPref> prefs;       // written to the store before start
    std::map<std::string, nlohmann::json> session;   // GameManager fields set before start
    std::map<std::string, nlohmann::json> settings;  // settings overridden for this run
    std::optional<AdsScript> ads;                    // the ad network from start
    std::optional<std::string> start;                // replaces the scene Starter opens
    std::vector<ScenarioStep> steps;
};

}  // namespace quill
