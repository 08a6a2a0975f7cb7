#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runner/AddressResolver.h"
#include "engine/runner/Scenario.h"

namespace quill {

class Runner;
class ScenarioFailure;

// Plays a scenario on a runner that has not booted yet: checks the file against the registered
// types, prepares the store, writes "prefs", "settings", "session" and "ads", opens the first
// scene, lets the "start" scene open and runs the steps, one line per step, stopping at the
// first failure. Returns the exit status: 0 passed, 1 a step failed (or needs a feature that is
// not built yet), 2 a bad scenario or bad content.
class ScenarioExecutor {
public:
    using Sink = std::function<void(const std::string&)>;
    // `out` gets the step lines and the summary (default: the runner's Say); `err` the
    // messages about bad scenarios, with file and line (default: stderr).
    explicit ScenarioExecutor(Runner& runner, Sink out = {}, Sink err = {});

    int Run(const std::string& file);
    int Run(const Scenario& scenario);

    // Unscaled seconds the start scene may take to become active.
    static constexpr double kStartLimit = 60;
    // Unscaled seconds a step counting game time ("wait", "drive", "fly") may take, so a
    // scenario that froze the game fails instead of running forever.
    static constexpr double kGameTimeLimit = 600;

private:
    void Check(const Scenario& scenario) const;
    void ApplyBeforeStart(const Scenario& scenario);
    void Start(const Scenario& scenario, int bootScene);
    std::string RunStep(const ScenarioStep& step);

    void Frame();
    void RunGameSeconds(double seconds);
    std::string Call(const ScenarioCall& call);
    std::string Click(const ScenarioStep& step);
    std::string Move(const ScenarioMove& move);
    void Expect(const std::vector<AddressValue>& pairs, std::string* why);
    std::string Until(const ScenarioStep& step);
    // A person's input: pointers, keys, a game controller, and the picture.
    std::string Pointer(const ScenarioStep& step);
    std::string Keys(const ScenarioStep& step);
    std::string Pad(const ScenarioStep& step);
    std::string Screenshot(const ScenarioStep& step);
    // Runs frames until `seconds` of unscaled time have passed since `from`; `each` before
    // every frame with the share of the time gone (0..1).
    void HoldFor(double seconds, const std::function<void(double)>& each = {});
    // Input delivered before the next frame, where the window's events would arrive.
    void BeforeNextFrame(std::function<void()> event);

    void Fail(const std::string& place, const ScenarioFailure& f, const Scenario& sc, int line);

    Runner& runner_;
    AddressResolver resolver_;
    std::vector<std::function<void()>> pending_;
    Sink out_, err_;
};

// The game binary's entry: ScenarioExecutor(runner).Run(file).
int RunScenario(Runner& runner, const std::string& file);

}  // namespace quill
