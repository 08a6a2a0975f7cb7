#pragma once

#include <stdexcept>
#include <string>

#include "engine/runner/RunOptions.h"

namespace quill {

// Why a step stopped the run: an expectation that does not hold, a feature that is not built
// yet or a missing object (kExitFailed), or a scenario that cannot mean anything against this
// game, such as an unknown type or field or a value that does not fit (kExitBadInput).
class ScenarioFailure : public std::runtime_error {
public:
    ScenarioFailure(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}

    static ScenarioFailure Failed(const std::string& message) { return {kExitFailed, message}; }
    static ScenarioFailure Bad(const std::string& message) { return {kExitBadInput, message}; }
    static ScenarioFailure NotBuilt(const std::string& feature) {
        return {kExitFailed, feature + " is not built yet"};
    }

    int status() const { return status_; }
    bool bad() const { return status_ == kExitBadInput; }

private:
    int status_;
};

}  // namespace quill
