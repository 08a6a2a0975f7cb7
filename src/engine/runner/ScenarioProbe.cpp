/*
 * Implements a component with per-frame counters and the table that exposes its members to
 * scenarios by name. The methods share label, count and step, so what one call changes shows in
 * later frames and log lines.
 */
#include "engine/runner/ScenarioProbe.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace quill {

// Counts frames, not time: a step of 2 adds 20 over ten frames. The clock keeps running while
// `counting` is off.
void ScenarioProbe::Update() {
    if (counting) count += step;
    gameSeconds += Time::deltaTime;
}

// `presses` is static, so every probe adds to the same total. It goes up before the event, so
// listeners already see the new number.
void ScenarioProbe::Press() {
    ++presses;
    onPress.Invoke();
}

void ScenarioProbe::Configure(std::string text, int newStep) {
    label = std::move(text);
    step = newStep;
}

void ScenarioProbe::Report(std::string status, std::string text, int amount) {
    label = status + ":" + text;
    count += amount;
}

void ScenarioProbe::Say(std::string text) {
    Debug::Log(text);
}

void ScenarioProbe::Throw() {
    throw std::runtime_error(label + " was told to throw");
}

// Label and count are read after the wait, so the log shows their values at that moment and the
// probe must still exist then.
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
    t.Field("gameSeconds", &ScenarioProbe::gameSeconds);
    t.Field("speed", &ScenarioProbe::speed);
    t.Field("offset", &ScenarioProbe::offset);
    t.Field("tint", &ScenarioProbe::tint);
    // The names stand in the order of the Mode enumerators; keep the two in step.
    t.Field("mode", &ScenarioProbe::mode, {"Idle", "Busy", "Done"});
    t.Field("target", &ScenarioProbe::target);
    t.Field("partner", &ScenarioProbe::partner);
    t.Field("values", &ScenarioProbe::values);
    t.Field("onPress", &ScenarioProbe::onPress);
    t.StaticField("presses", &ScenarioProbe::presses);
    // Computed from `count` on each read, with no field behind it.
    t.template ReadOnly<int>("doubled", [](const ScenarioProbe& p) { return p.count * 2; });
    t.Method("Add", &ScenarioProbe::Add);
    t.Method("Press", &ScenarioProbe::Press);
    t.Method("SetLabel", &ScenarioProbe::SetLabel);
    t.Method("Configure", &ScenarioProbe::Configure);
    t.Method("Report", &ScenarioProbe::Report);
    t.Method("Say", &ScenarioProbe::Say);
    t.Method("Throw", &ScenarioProbe::Throw);
    t.Method("CountAfter", &ScenarioProbe::CountAfter);
});
}  // namespace

}  // namespace quill
