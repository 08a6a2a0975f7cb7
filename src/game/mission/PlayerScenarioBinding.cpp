// The scenario address "player" is the vehicle the player controls now, the helicopter included.
#include "engine/runner/ScenarioHooks.h"
#include "game/mission/PlayerVehicle.h"

namespace quill {
namespace {

const bool installed = [] {
    ScenarioHooks::Get().player = [] { return PlayerVehicle::Current(); };
    return true;
}();

}  // namespace
}  // namespace quill
