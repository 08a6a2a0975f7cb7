// The scenario runner reaches the player's vehicle through the kit: "drive" holds its inputs
// (the same scripted input the autopilot uses) and "player" is the vehicle the camera follows.
#include <algorithm>

#include "engine/runner/ScenarioHooks.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill {
namespace {

const bool installed = [] {
    ScenarioHooks& hooks = ScenarioHooks::Get();
    // A game that knows other vehicles (a helicopter) installs its own, in either order.
    if (!hooks.player) hooks.player = [] { return KestroPlayerVehicle::Get(); };
    hooks.drive = [](const DriveInput& in) {
        KestroCarController* car = KestroCarController::playerVehicle();
        bool idle = in.throttle == 0 && in.steer == 0 && in.brake == 0 && in.handbrake == 0;
        if (idle) {
            if (car) car->ClearScriptedInput();
            return;
        }
        if (!car) throw std::runtime_error("there is no vehicle to drive");
        KestroInputs inputs;
        // A negative throttle is the brake pedal, which backs up from a standstill.
        inputs.gas = float(std::max(0.0, in.throttle));
        inputs.brake = float(std::max(in.brake, -std::min(0.0, in.throttle)));
        inputs.steer = float(in.steer);
        inputs.handbrake = float(in.handbrake);
        car->SetScriptedInput(inputs.Clamped());
    };
    return true;
}();

}  // namespace
}  // namespace quill
