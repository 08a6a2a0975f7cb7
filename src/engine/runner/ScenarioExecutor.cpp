#include "engine/runner/ScenarioExecutor.h"

#include <iostream>

#include "engine/runner/RunOptions.h"

namespace quill {

int RunScenario(Runner&, const std::string& file) {
    std::cerr << "truckgame: " << file << ": the scenario runner is not built yet\n";
    return kExitFailed;
}

}  // namespace quill
