// The scenario runner's "autopilot" step plays the running mission through MissionAutopilot.
#include "engine/runner/ScenarioHooks.h"
#include "game/autopilot/MissionAutopilot.h"

namespace quill {
namespace {

const bool installed = [] {
    ScenarioHooks::Get().autopilot = [] { return MissionAutopilot::Get().Tick(); };
    return true;
}();

}  // namespace
}  // namespace quill
