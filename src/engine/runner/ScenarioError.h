#pragma once

#include <stdexcept>
#include <string>

namespace quill {

// A scenario file that cannot be run: bad JSON, an unknown key, a wrong type, a missing field.
// The message names the file (with the line where known), the step and verb, and the field.
class ScenarioError : public std::runtime_error {
public:
    explicit ScenarioError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quill
