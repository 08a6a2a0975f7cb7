// The scenario runner's "autopilot" step plays the running mission through MissionAutopilot.
#include <cstdlib>
#include <iostream>

#include "engine/core/Time.h"
#include "engine/runner/ScenarioHooks.h"
#include "game/autopilot/MissionAutopilot.h"

namespace quill {
namespace {

const bool installed = [] {
    ScenarioHooks& hooks = ScenarioHooks::Get();
    hooks.autopilot = [] {
        // QUILL_AUTOPILOT_TRACE=1 prints what it is doing every two seconds of game time.
        static const bool trace = std::getenv("QUILL_AUTOPILOT_TRACE") != nullptr;
        if (trace && Time::frameCount % 120 == 0)
            std::cerr << "autopilot " << Time::time << " s: " << MissionAutopilot::Get().status()
                      << "\n";
        return MissionAutopilot::Get().Tick();
    };
    hooks.autopilotStatus = [] { return MissionAutopilot::Get().status(); };
    return true;
}();

}  // namespace
}  // namespace quill
