#pragma once
#include <string>

namespace quill {

class Runner;

// Plays a scenario file on a booted runner; returns the exit status (0 passed, 1 an expectation
// failed, 2 a bad scenario).
int RunScenario(Runner& runner, const std::string& file);

}  // namespace quill
