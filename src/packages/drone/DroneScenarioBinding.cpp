// The scenario runner's "fly" step flies the helicopter through the same scripted input the
// autopilot uses.
#include "engine/physics/Rigidbody.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/World.h"
#include "packages/drone/DroneController.h"

namespace quill {
namespace {

// The helicopter in flight: an active, enabled controller on a body that is not parked.
DroneController* FlyingDrone() {
    for (DroneController* d : FindObjectsOfType<DroneController>()) {
        if (!d->isActiveAndEnabled()) continue;
        auto* body = d->GetComponent<Rigidbody>();
        if (body && body->isKinematic()) continue;
        return d;
    }
    return nullptr;
}

const bool installed = [] {
    ScenarioHooks::Get().fly = [](const FlyInput& in) {
        bool idle = in.strafe == 0 && in.drive == 0 && in.turn == 0 && in.lift == 0;
        if (idle) {
            for (DroneController* d : FindObjectsOfType<DroneController>(true))
                d->ClearScriptedInput();
            return;
        }
        DroneController* d = FlyingDrone();
        if (!d) throw std::runtime_error("there is no helicopter in flight");
        d->SetScriptedInput(float(in.strafe), float(in.drive), float(in.turn), float(in.lift));
    };
    return true;
}();

}  // namespace
}  // namespace quill
