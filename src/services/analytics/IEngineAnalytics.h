#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace quill {

// The engine's own analytics service: named custom events with a few named parameters.
class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    // `parameters` is an object of texts and numbers, kept in the order given.
    virtual void CustomEvent(const std::string& eventName,
                             const nlohmann::ordered_json& parameters) = 0;
};

}  // namespace quill
