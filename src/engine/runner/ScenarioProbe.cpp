#include "engine/runner/ScenarioProbe.h"

#include "engine/core/Debug.h"

namespace quill {

void ScenarioProbe::Update() {
    if (counting) count += step;
}

Routine ScenarioProbe::CountAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    Debug::Log(label + " counted " + std::to_string(count));
}

namespace {
Registration<ScenarioProbe, Behaviour> probeType("ScenarioProbe", [](auto& t) {
    t.Field("label", &ScenarioProbe::label);
    t.Field("count", &ScenarioProbe::count);
    t.Field("step", &ScenarioProbe::step);
    t.Field("counting", &ScenarioProbe::counting);
    t.Field("onPress", &ScenarioProbe::onPress);
    t.Method("Add", &ScenarioProbe::Add);
    t.Method("Press", &ScenarioProbe::Press);
    t.Method("SetLabel", &ScenarioProbe::SetLabel);
    t.Method("CountAfter", &ScenarioProbe::CountAfter);
});
}  // namespace

}  // namespace quill
