/*
 * Plays a scenario against a Runner and returns the exit status. Run checks the steps against the
 * type registry and the content, prepares the runner, applies prefs, settings and session, opens
 * the first scene, and then hands the steps to RunStep in order until one fails. Steps that take
 * time advance the game through Frame, which also delivers the input queued with BeforeNextFrame.
 * Trouble inside a step travels as a ScenarioFailure, which Run turns into a FAIL line and the
 * exit status. Steps share the live scene, clock and hooks, so each one starts from what the one
 * before it left behind.
 */
#include "engine/runner/ScenarioExecutor.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/Time.h"
#include "engine/runner/AddressChecker.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioError.h"
#include "engine/runner/ScenarioFailure.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/runner/ScenarioParser.h"
#include "engine/runner/ScenarioPointer.h"
#include "engine/runner/SceneSearch.h"
#include "engine/runner/ValueJson.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UiGraphics.h"
#include "engine/window/Input.h"
#include "engine/window/InputEvents.h"

namespace quill {
namespace {

using nlohmann::json;
using Kind = ScenarioStep::Kind;

std::string InQuotes(const std::string& s) {
    return "'" + s + "'";
}

// %g drops trailing zeros, so 2.0 reads "2 s" and 0.5 reads "0.5 s".
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

// Keeps a step's result line short: a dump of 121 bytes becomes its first 117 and three dots, 120
// in all.
std::string Short(const nlohmann::ordered_json& j) {
    std::string s = j.dump();
    return s.size() > 120 ? s.substr(0, 117) + "..." : s;
}

// Runs `fn`; a failure it throws gets the address in front.
template <class F>
auto AtAddress(const Address& a, F&& fn) {
    try {
        return fn();
    } catch (const ScenarioFailure& f) {
        // The status is carried over unchanged, because Run returns it as the exit status.
        throw ScenarioFailure(f.status(), a.ToString() + ": " + f.what());
    }
}

bool SceneFileExists(const std::string& name) {
    return std::filesystem::is_regular_file(ContentLoader::ContentRoot() / "scenes" /
                                            (name + ".json"));
}

// The method a "call" reaches: on the type, or on a type derived from it.
const MethodInfo* FindMethod(const TypeInfo& t, const std::string& name) {
    // The type itself goes first, then the first registered derived type that has the method. That
    // is enough for Check, which has no component yet; Call looks the method up again on the
    // component it finds.
    if (const MethodInfo* m = t.FindMethod(name)) return m;
    for (const TypeInfo* u : TypeRegistry::All())
        if (u->IsA(t))
            if (const MethodInfo* m = u->FindMethod(name)) return m;
    return nullptr;
}

// Converts the JSON arguments to the parameter types and throws when the count or a type does not
// fit. Check calls it just for those throws, Call for the values. The label names the argument in
// messages: "arg" for a single one, "args[0]" and "args[1]" for two.
std::vector<Value> CallArgs(const MethodInfo& m, const ScenarioCall& call) {
    if (call.args.size() != m.params.size())
        throw ScenarioFailure::Bad(call.type + "." + call.method + " takes " +
                                   std::to_string(m.params.size()) + " argument(s), got " +
                                   std::to_string(call.args.size()));
    std::vector<Value> out;
    for (size_t i = 0; i < m.params.size(); ++i)
        out.push_back(ValueJson::FromJson(
            call.args[i], m.params[i],
            call.args.size() == 1 ? std::string("arg") : "args[" + std::to_string(i) + "]"));
    return out;
}

std::string CallText(const ScenarioCall& call) {
    std::string s = call.type;
    if (call.index) s += "[" + std::to_string(*call.index) + "]";
    s += "." + call.method + "(";
    for (size_t i = 0; i < call.args.size(); ++i) s += (i ? ", " : "") + call.args[i].dump();
    return s + ")";
}

// Stops a moved object from carrying its old speed on from the new place. Fields are found by name
// through the registry, so a body that lacks one of them, or has it read-only or of another type,
// is passed over. Without a registered Rigidbody type there is nothing to do.
void ZeroVelocities(GameObject& go) {
    const TypeInfo* body = TypeRegistry::Find("Rigidbody");
    if (!body) return;
    for (const auto& c : go.components()) {
        if (!c->alive() || !c->type() || !c->type()->IsA(*body)) continue;
        for (const char* name : {"velocity", "angularVelocity"}) {
            const FieldInfo* f = c->type()->FindField(name);
            if (f && !f->readOnly && f->type.kind == FieldType::Kind::Vector3)
                f->set(c.get(), Value::Vec3({0, 0, 0}));
        }
    }
}

}  // namespace

// The resolver keeps a pointer to the runner's log lines and the default sink uses the runner, so
// the runner must outlive the executor. An empty sink gets the default one.
ScenarioExecutor::ScenarioExecutor(Runner& runner, Sink out, Sink err)
    : runner_(runner), resolver_(&runner.logLines()), out_(std::move(out)), err_(std::move(err)) {
    if (!out_)
        out_ = [this](const std::string& line) {
            // --quiet keeps the failures: they are what a quiet run is for.
            if (runner_.options().quiet && line.rfind("FAIL ", 0) == 0) {
                std::cerr << line << "\n";
            } else {
                runner_.Say(line);
            }
        };
    if (!err_) err_ = [](const std::string& line) { std::cerr << "truckgame: " << line << "\n"; };
}

// A file that does not parse ends here, before the runner has been prepared.
int ScenarioExecutor::Run(const std::string& file) {
    Scenario sc;
    try {
        sc = ScenarioParser::ParseFile(file);
    } catch (const ScenarioError& e) {
        err_(e.what());
        return kExitBadInput;
    }
    return Run(sc);
}

// Finds mistakes in the scenario before anything is started, so a wrong name in the last step does
// not surface after minutes of play. It stops at the first one and throws a ScenarioError that
// names the file, the line when it is above 0, and the step.
void ScenarioExecutor::Check(const Scenario& sc) const {
    auto fail = [&](int line, const std::string& place, const std::string& what) {
        std::string msg = sc.file;
        if (line > 0) msg += ":" + std::to_string(line);
        throw ScenarioError(msg + ": " + place + ": " + what);
    };
    if (sc.start && !SceneFileExists(*sc.start))
        fail(0, "start", "no scene " + InQuotes(*sc.start) + " in the content");
    for (const ScenarioStep& s : sc.steps) {
        try {
            switch (s.kind) {
                case Kind::Load:
                    if (!SceneFileExists(s.scene))
                        throw ScenarioFailure::Bad("no scene " + InQuotes(s.scene) +
                                                   " in the content");
                    break;
                case Kind::Call: {
                    const TypeInfo* t = TypeRegistry::Find(s.call.type);
                    // Call dereferences the same lookup without a test, so this check has to stay
                    // ahead of the run.
                    if (!t) throw ScenarioFailure::Bad("unknown type " + InQuotes(s.call.type));
                    const MethodInfo* m = FindMethod(*t, s.call.method);
                    if (!m)
                        throw ScenarioFailure::Bad(t->name + " has no method " +
                                                   InQuotes(s.call.method));
                    // The converted values are dropped; a wrong count or type throws here.
                    CallArgs(*m, s.call);
                    break;
                }
                case Kind::Set:
                    for (const AddressValue& p : s.values)
                        AtAddress(p.address, [&] {
                            // A write is checked together with its value, where the reads below
                            // pass the address alone.
                            AddressChecker::Check(p.address, AddressChecker::Use::Write, &p.value);
                        });
                    break;
                case Kind::Expect:
                case Kind::Until:
                    for (const AddressValue& p : s.values)
                        AtAddress(p.address, [&] {
                            AddressChecker::Check(p.address, AddressChecker::Use::Read);
                        });
                    break;
                case Kind::Print:
                    AtAddress(s.address,
                              [&] { AddressChecker::Check(s.address, AddressChecker::Use::Read); });
                    break;
                case Kind::Tap:
                case Kind::Hold:
                case Kind::Drag:
                    // A pointer step aims at an object or at a point; a point has no address to
                    // check.
                    if (s.pointer.object)
                        AtAddress(*s.pointer.object, [&] {
                            AddressChecker::Check(*s.pointer.object, AddressChecker::Use::Object);
                        });
                    break;
                case Kind::Move:
                    AtAddress(s.move.object, [&] {
                        AddressChecker::Check(s.move.object, AddressChecker::Use::Object);
                    });
                    if (s.move.toAddress)
                        AtAddress(*s.move.toAddress, [&] {
                            AddressChecker::Check(*s.move.toAddress, AddressChecker::Use::Position);
                        });
                    break;
                // The other kinds are not looked at here. A missing hook or a missing button shows
                // up when the step runs.
                default:
                    break;
            }
        } catch (const ScenarioFailure& f) {
            fail(s.line, s.Describe(), f.what());
        }
    }
}

void ScenarioExecutor::Fail(const std::string& place, const ScenarioFailure& f, const Scenario& sc,
                            int line) {
    out_("FAIL " + place + ": " + f.what());
    if (f.bad())
        err_(sc.file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + place + ": " +
             f.what());
}

// Needs the store that Prepare opens, and has to finish before the first scene wakes and reads
// these values. Settings are cleared first, so overrides from an earlier run in the same process
// do not leak into this one.
void ScenarioExecutor::ApplyBeforeStart(const Scenario& sc) {
    RunSettings::Clear();
    for (const auto& [key, value] : sc.settings) RunSettings::Set(key, value);
    for (const auto& [key, value] : sc.prefs) {
        if (const int* i = std::get_if<int>(&value)) {
            PlayerPrefs::SetInt(key, *i);
        } else {
            PlayerPrefs::SetString(key, std::get<std::string>(value));
        }
    }
    ScenarioHooks& hooks = ScenarioHooks::Get();
    // Assigned even when the scenario names no start scene, which clears a value left by an
    // earlier run.
    hooks.startScene = sc.start;
    if (!sc.session.empty()) {
        // A missing hook is an error just for a scenario that has session fields; others run
        // without it.
        if (!hooks.sessionSet) throw ScenarioFailure::NotBuilt("the session record");
        for (const auto& [field, value] : sc.session) {
            try {
                hooks.sessionSet(field, value);
            } catch (const std::invalid_argument& e) {
                // The hook reports a field or value it rejects with invalid_argument. It becomes a
                // fault of the scenario, with the field's name in front.
                throw ScenarioFailure::Bad("session." + field + ": " + e.what());
            }
        }
    }
    if (sc.ads) {
        if (!hooks.ads) throw ScenarioFailure::NotBuilt("the simulated ad network");
        hooks.ads(*sc.ads);
    }
}

// Runs the first frame and then, if the scenario names a start scene, more frames until that scene
// is active. Each round tests for success first, then for a load error, then for the time limit,
// so a scene that arrives with the last frame still counts.
void ScenarioExecutor::Start(const Scenario& sc, int bootScene) {
    Frame();  // the first scene's first frame
    if (!sc.start) return;
    SceneManager::ClearError();
    // When the game opens the start scene itself, a second request here would load it twice.
    if (!ScenarioHooks::Get().gameOpensStartScene) SceneManager::LoadScene(*sc.start);
    // The limit is measured in unscaled time, so a paused game cannot stretch it.
    const double from = Time::unscaledTime;
    for (;;) {
        Scene s = SceneManager::GetActiveScene();
        // The name alone is not enough: if the boot scene has the same name, the test would pass
        // before the requested scene had loaded. A new handle shows that it is another instance.
        if (s.name == *sc.start && s.handle != bootScene) return;
        if (!SceneManager::lastError().empty())
            throw ScenarioFailure::Bad("scene " + InQuotes(*sc.start) +
                                       " couldn't be loaded: " + SceneManager::lastError());
        if (Time::unscaledTime - from >= kStartLimit)
            throw ScenarioFailure::Failed("scene " + InQuotes(*sc.start) + " is not active after " +
                                          Seconds(kStartLimit) + " (active: " + InQuotes(s.name) +
                                          ")");
        Frame();
    }
}

// The stages run in a fixed order: check, prepare, apply, open the first scene, start, steps. A
// failure in any of them returns at once. A bad scenario is reported before Prepare touches the
// data folder or the store.
int ScenarioExecutor::Run(const Scenario& sc) {
    try {
        Check(sc);
    } catch (const ScenarioError& e) {
        err_(e.what());
        return kExitBadInput;
    }
    if (int rc = runner_.Prepare(); rc != kExitOk) return rc;
    out_("scenario: " + sc.name);

    // Before start: what fails here is reported under the top-level key it came from.
    std::string stage = "before start";
    try {
        ApplyBeforeStart(sc);
        if (int rc = runner_.OpenFirstScene(); rc != kExitOk) return rc;
        stage = "start";
        // The handle is read before Start runs its first frame, so a scene the game opens during
        // that frame is told apart from the boot scene.
        Start(sc, SceneManager::GetActiveScene().handle);
    } catch (const ScenarioFailure& f) {
        Fail(stage, f, sc, 0);
        out_("0 passed, 1 failed");
        // A failure before the steps counts as the one failed item, and its status becomes the
        // exit status.
        return f.status();
    }

    int passed = 0;
    for (const ScenarioStep& step : sc.steps) {
        try {
            std::string detail = RunStep(step);
            // Counted after RunStep has returned, so a step that throws is not included.
            ++passed;
            out_("ok " + step.Describe() + (detail.empty() ? "" : ": " + detail));
        } catch (const ScenarioFailure& f) {
            Fail(step.Describe(), f, sc, step.line);
            // With 5 steps and a failure in the third, passed is 2 and 5 - 2 - 1 = 2 steps were
            // not run.
            int notRun = int(sc.steps.size()) - passed - 1;
            if (notRun > 0) out_(std::to_string(notRun) + " not run");
            out_(std::to_string(passed) + " passed, 1 failed");
            return f.status();
        }
    }
    out_(std::to_string(passed) + " passed, 0 failed");
    return kExitOk;
}

// Steps advance the game through this method rather than through the runner directly, because
// queued input is delivered here. Headless, the order matters: begin the input frame, apply the
// events, advance the input clock, then run the game frame that sees the result.
void ScenarioExecutor::Frame() {
    // In a window the loop pumps the devices after each frame; headless this is the pump.
    const bool windowPumps = Runner::HasFramePresenter();
    if (!windowPumps) Input::BeginFrame();
    std::vector<std::function<void()>> events;
    // The queue is emptied before the events run. One that queues another event then adds it for
    // the following frame and does not disturb the loop.
    events.swap(pending_);
    for (auto& e : events) e();
    if (!windowPumps) Input::Advance(float(runner_.frameSeconds()));
    runner_.Frame();
}

// Events run later, in the order they were queued, so they should capture what they need by value;
// the caller's locals may be gone by then.
void ScenarioExecutor::BeforeNextFrame(std::function<void()> event) {
    pending_.push_back(std::move(event));
}

// Runs frames for a stretch of unscaled time. Before each frame the callback gets the share of the
// time that will have passed when the frame ends: for 0.5 s at 60 frames a second, 1/30 first and
// 1 at the thirtieth. Zero seconds returns before the division.
void ScenarioExecutor::HoldFor(double seconds, const std::function<void(double)>& each) {
    const double from = Time::unscaledTime;
    for (;;) {
        const double gone = Time::unscaledTime - from;
        // Summed frame times can land a hair below the target; without the tolerance that would
        // cost one more frame.
        if (gone >= seconds - 1e-9) return;
        if (each) each(std::min(1.0, (gone + runner_.frameSeconds()) / seconds));
        Frame();
    }
}

// Waits in game time, which follows the time scale: at scale 0.5, 2 game seconds take 4 unscaled
// ones. At scale 0 game time would never arrive, so the unscaled limit ends the wait with a
// failure that shows the scale.
void ScenarioExecutor::RunGameSeconds(double seconds) {
    const double from = Time::time, since = Time::unscaledTime;
    while (Time::time - from < seconds - 1e-6) {
        if (Time::unscaledTime - since >= kGameTimeLimit) {
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "game time advanced %.3g of %g s in %g unscaled seconds (time scale %g)",
                          Time::time - from, seconds, kGameTimeLimit, double(Time::timeScale));
            throw ScenarioFailure::Failed(buf);
        }
        Frame();
    }
}

// Carries out one step and returns the detail for its "ok" line; a step that does not succeed
// throws. Several cases quote the step's own JSON from raw. It is const here, so the key asked for
// must be present.
std::string ScenarioExecutor::RunStep(const ScenarioStep& s) {
    ScenarioHooks& hooks = ScenarioHooks::Get();
    switch (s.kind) {
        case Kind::Frames:
            for (int i = 0; i < s.frames; ++i) Frame();
            return std::to_string(s.frames);
        case Kind::Wait:
            RunGameSeconds(s.seconds);
            return Seconds(s.seconds);
        // Counts unscaled time, so unlike a wait it ends even while the game is paused.
        case Kind::Realtime: {
            const double from = Time::unscaledTime;
            while (Time::unscaledTime - from < s.seconds - 1e-9) Frame();
            return Seconds(s.seconds);
        }
        case Kind::Load: {
            // Reloading the current scene keeps its name, so the changed handle is the sign that
            // the load took place.
            const int before = SceneManager::GetActiveScene().handle;
            SceneManager::ClearError();
            SceneManager::LoadScene(s.scene);
            // The load gets exactly one frame. If the scene is not active after it, a recorded
            // load error makes the scenario bad; otherwise the step has simply failed.
            Frame();
            Scene now = SceneManager::GetActiveScene();
            if (now.name == s.scene && now.handle != before) return s.scene;
            if (!SceneManager::lastError().empty())
                throw ScenarioFailure::Bad("scene " + InQuotes(s.scene) +
                                           " couldn't be loaded: " + SceneManager::lastError());
            throw ScenarioFailure::Failed(
                "scene " + InQuotes(s.scene) +
                " is not active after its frame (active: " + InQuotes(now.name) + ")");
        }
        case Kind::Call:
            return Call(s.call);
        case Kind::Click:
            return Click(s);
        case Kind::Set:
            // Values are written in the order given. If one fails, those before it stay written.
            for (const AddressValue& p : s.values)
                AtAddress(p.address, [&] { resolver_.Write(p.address, p.value); });
            return Short(s.raw["set"]);
        case Kind::Print: {
            std::string shown;
            try {
                shown = ValueJson::Rounded(resolver_.Read(s.address)).dump();
            } catch (const ScenarioFailure& f) {
                // Printing is for looking, so a value that is missing right now is shown as
                // unavailable and the step passes. An address that is itself bad still fails.
                if (f.bad())
                    throw ScenarioFailure(f.status(), s.address.ToString() + ": " + f.what());
                shown = std::string("unavailable (") + f.what() + ")";
            }
            return s.address.ToString() + " = " + shown;
        }
        case Kind::Move:
            return Move(s.move);
        case Kind::Drive:
            if (!hooks.drive) throw ScenarioFailure::NotBuilt("driving");
            hooks.drive(s.drive);
            try {
                RunGameSeconds(s.seconds);
            } catch (...) {
                // The input stays set until it is replaced. It is released on failure too, or the
                // vehicle would keep driving after the step.
                hooks.drive(DriveInput{});
                throw;
            }
            hooks.drive(DriveInput{});
            return Short(s.raw["drive"]) + " for " + Seconds(s.seconds);
        case Kind::Fly:
            if (!hooks.fly) throw ScenarioFailure::NotBuilt("flying");
            hooks.fly(s.fly);
            try {
                RunGameSeconds(s.seconds);
            } catch (...) {
                // Released on both ways out, as for driving.
                hooks.fly(FlyInput{});
                throw;
            }
            hooks.fly(FlyInput{});
            return Short(s.raw["fly"]) + " for " + Seconds(s.seconds);
        case Kind::Autopilot: {
            if (!hooks.autopilot) throw ScenarioFailure::NotBuilt("the autopilot");
            const double from = Time::unscaledTime;
            // The hook is asked before the first frame, so a mission that is already complete
            // reports 0 frames. It is also asked before the timeout test, so completion on the
            // last frame counts.
            for (int frames = 0;; ++frames) {
                if (hooks.autopilot())
                    return "mission complete after " + std::to_string(frames) + " frames";
                if (Time::unscaledTime - from >= s.timeout - 1e-9)
                    throw ScenarioFailure::Failed(
                        "the mission is not complete after " + Seconds(s.timeout) +
                        (hooks.autopilotStatus ? " (" + hooks.autopilotStatus() + ")" : ""));
                Frame();
            }
        }
        case Kind::Ads:
            if (!hooks.ads) throw ScenarioFailure::NotBuilt("the simulated ad network");
            hooks.ads(s.ads);
            return Short(s.raw["ads"]);
        case Kind::Expect: {
            std::string why;
            // Looks at the game as it stands and runs no frame; waiting for a value is what
            // "until" does.
            Expect(s.values, &why);
            if (!why.empty()) throw ScenarioFailure::Failed(why);
            return Short(s.raw["expect"]);
        }
        case Kind::Until:
            return Until(s);
        case Kind::Tap:
        case Kind::Hold:
        case Kind::Drag:
            return Pointer(s);
        case Kind::Key:
            return Keys(s);
        case Kind::Pad:
            return Pad(s);
        case Kind::Screenshot:
            return Screenshot(s);
    }
    return {};
}

// Finds the component by type and index, 0 when none is given, and calls the method through the
// registry. The count makes the message useful: index 2 with one component present says "(1
// there)".
std::string ScenarioExecutor::Call(const ScenarioCall& call) {
    const TypeInfo& t = *TypeRegistry::Find(call.type);  // checked before the run
    int index = call.index.value_or(0), count = 0;
    Component* c = SceneSearch::NthComponent(t, index, &count);
    if (!c) {
        if (count == 0) throw ScenarioFailure::Failed("no " + t.name + " in the scene");
        throw ScenarioFailure::Failed("no " + t.name + "[" + std::to_string(index) +
                                      "] in the scene (" + std::to_string(count) + " there)");
    }
    // Looked up on the component's own type. Check may have found the method on another derived
    // type, so it can still be missing here.
    const MethodInfo* m = c->type()->FindMethod(call.method);
    if (!m)
        throw ScenarioFailure::Bad(c->typeName() + " on " + InQuotes(c->name()) +
                                   " has no method " + InQuotes(call.method));
    std::vector<Value> args = CallArgs(*m, call);
    std::string text = CallText(call) + " on " + InQuotes(c->name());
    // Like every call from the runtime into game code: what it throws is logged, the run goes
    // on, and "log" can see it.
    try {
        c->CallMethod(call.method, args);
    } catch (const std::exception& e) {
        World::LogException(c->typeName() + "." + call.method + " on '" + c->name() + "'",
                            e.what());
        return text + " (threw: " + e.what() + ")";
    }
    return text;
}

// Presses a button by calling its Press method, without pointer events, so something lying over
// the button does not stop it. No frame is run here.
std::string ScenarioExecutor::Click(const ScenarioStep& s) {
    GameObject* go = SceneSearch::FindPath(s.clickNames);
    if (!go) throw ScenarioFailure::Failed("no object " + InQuotes(s.clickPath));
    // A player cannot press what is hidden.
    if (!go->activeInHierarchy())
        throw ScenarioFailure::Failed(InQuotes(s.clickPath) + " is inactive");
    const TypeInfo* button = TypeRegistry::Find("Button");
    // Without a registered Button type, the press hook has to find and press the button; a false
    // result means the object has none.
    if (!button) {
        auto& press = ScenarioHooks::Get().press;
        if (!press) throw ScenarioFailure::NotBuilt("clicking buttons");
        if (!press(*go)) throw ScenarioFailure::Failed(InQuotes(s.clickPath) + " has no button");
        return s.clickPath;
    }
    Component* c = SceneSearch::ComponentOn(*go, *button);
    if (!c) throw ScenarioFailure::Failed(InQuotes(s.clickPath) + " has no Button");
    // The field is optional: a button type without it is taken as interactable.
    if (const FieldInfo* f = c->type()->FindField("interactable")) {
        if (!f->get(c).b)
            throw ScenarioFailure::Failed(InQuotes(s.clickPath) + " is not interactable");
    }
    if (!c->enabled())
        throw ScenarioFailure::Failed(InQuotes(s.clickPath) + "'s Button is disabled");
    if (!c->type()->FindMethod("Press")) throw ScenarioFailure::NotBuilt("pressing a Button");
    try {
        c->CallMethod("Press");
    } catch (const std::exception& e) {
        World::LogException("Button.Press on '" + c->name() + "'", e.what());
        return s.clickPath + " (threw: " + e.what() + ")";
    }
    return s.clickPath;
}

// Both the object and its target are resolved before anything changes, so a failed lookup leaves
// the scene as it was. The rotation is kept unless one is given.
std::string ScenarioExecutor::Move(const ScenarioMove& m) {
    GameObject* go = AtAddress(m.object, [&] { return resolver_.ObjectAt(m.object); });
    Vector3 to;
    std::string where;
    if (m.toAddress) {
        to = AtAddress(*m.toAddress, [&] { return resolver_.PositionAt(*m.toAddress); });
        where = m.toAddress->ToString() + " ";
    } else {
        // A move without a target address must carry a point; it is dereferenced without a test.
        to = {float((*m.toPoint)[0]), float((*m.toPoint)[1]), float((*m.toPoint)[2])};
    }
    go->transform()->SetPosition(to);
    if (m.rotation)
        go->transform()->SetRotation(Quaternion::Euler(
            float((*m.rotation)[0]), float((*m.rotation)[1]), float((*m.rotation)[2])));
    ZeroVelocities(*go);
    return m.object.ToString() + " to " + where + ValueJson::Rounded(json{to.x, to.y, to.z}).dump();
}

// Compares the pairs in order and stops at the first that does not hold. The reason then contains
// at least the address, so an empty reason means that all of them hold. A value that cannot be
// read throws instead.
void ScenarioExecutor::Expect(const std::vector<AddressValue>& pairs, std::string* why) {
    why->clear();
    for (const AddressValue& p : pairs) {
        std::string w;
        bool ok = AtAddress(p.address, [&] { return resolver_.Holds(p.address, p.value, &w); });
        if (!ok) {
            *why = p.address.ToString() + ": " + w;
            return;
        }
    }
}

// Tests first and runs a frame afterwards, so a condition that already holds reports 0 frames.
// With a timeout of 1 s at 60 frames a second it is tested 61 times, the last time after the final
// frame.
std::string ScenarioExecutor::Until(const ScenarioStep& s) {
    const double from = Time::unscaledTime;
    for (int frames = 0;; ++frames) {
        std::string why;
        try {
            Expect(s.values, &why);
        } catch (const ScenarioFailure& f) {
            // A bad address will not mend itself, so it ends the wait at once.
            if (f.bad()) throw;
            why = f.what();  // missing now; it may turn up
        }
        if (why.empty())
            return Short(s.raw["until"]) + " after " + std::to_string(frames) + " frames";
        if (Time::unscaledTime - from >= s.timeout - 1e-9)
            throw ScenarioFailure::Failed(why + " (after " + Seconds(s.timeout) + ")");
        Frame();
    }
}

// Press and release go into separate frames so the game sees both. A hold of 0.5 s at 60 frames a
// second therefore takes 1 + 30 + 1 = 32 frames, and a tap takes 2.
std::string ScenarioExecutor::Pointer(const ScenarioStep& s) {
    constexpr int kPointer = 0;  // the mouse; a finger takes the same path
    const char* verb = ScenarioStep::VerbName(s.kind);
    Vector2 at;
    std::string what;
    if (s.pointer.point) {
        at = ScenarioPointer::FromTopLeft((*s.pointer.point)[0], (*s.pointer.point)[1]);
        if (std::string cover = ScenarioPointer::Cover(); !cover.empty())
            throw ScenarioFailure::Failed(std::string(verb) + " " + ScenarioPointer::Shown(at) +
                                          ": covered by '" + cover + "'");
        // Used for the result text alone; pressing on nothing is allowed.
        GameObject* top = UiGraphics::Raycast(at);
        what = ScenarioPointer::Shown(at) + " on " +
               (top ? "'" + ScenarioPointer::PathOf(top) + "'" : std::string("nothing"));
    } else {
        GameObject* go =
            AtAddress(*s.pointer.object, [&] { return resolver_.ObjectAt(*s.pointer.object); });
        at = ScenarioPointer::Aim(*go, verb);
        what = "'" + ScenarioPointer::PathOf(go) + "' at " + ScenarioPointer::Shown(at);
    }
    BeforeNextFrame([at] { InputEvents::PointerDown(at, kPointer); });
    Frame();
    Vector2 end = at;
    if (s.kind == Kind::Hold) {
        HoldFor(s.seconds);
    } else if (s.kind == Kind::Drag) {
        // The scenario's dy grows downward, the screen's y upward.
        const Vector2 by{float(s.by[0]), -float(s.by[1])};
        end = at + by;
        HoldFor(s.seconds, [&](double t) {
            const Vector2 p = at + by * float(t);
            BeforeNextFrame([p] { InputEvents::PointerMove(p, kPointer); });
        });
    }
    // Released at the exact end point, which also covers a drag of zero seconds that made no
    // moves.
    BeforeNextFrame([end] { InputEvents::PointerUp(end, kPointer); });
    Frame();
    if (s.kind == Kind::Tap) return what;
    return what + (s.kind == Kind::Drag ? " by " + Short(s.raw["by"]) : std::string()) + " for " +
           Seconds(s.seconds);
}

// All the keys go down before one frame and come up before a later one, so they act as a chord.
// With no duration the step takes two frames.
std::string ScenarioExecutor::Keys(const ScenarioStep& s) {
    const std::vector<std::string> keys = s.keys;
    BeforeNextFrame([keys] {
        for (const std::string& k : keys) InputEvents::Key(k, true);
    });
    Frame();
    if (s.seconds > 0) HoldFor(s.seconds);
    BeforeNextFrame([keys] {
        for (const std::string& k : keys) InputEvents::Key(k, false);
    });
    Frame();
    return Short(s.raw["key"]) + (s.seconds > 0 ? " for " + Seconds(s.seconds) : std::string());
}

std::string ScenarioExecutor::Pad(const ScenarioStep& s) {
    const PadInput pad = s.pad;
    auto apply = [pad](bool on) {
        // A button index of 0 or more selects the button; a negative one means the step drives an
        // axis, which is released by setting it back to 0.
        if (pad.button >= 0) {
            InputEvents::PadButton(pad.button, on);
        } else {
            InputEvents::PadAxis(pad.axis, on ? float(pad.value) : 0.0f);
        }
    };
    BeforeNextFrame([apply] { apply(true); });
    Frame();
    if (s.seconds > 0) HoldFor(s.seconds);
    BeforeNextFrame([apply] { apply(false); });
    Frame();
    return Short(s.raw["pad"]) + (s.seconds > 0 ? " for " + Seconds(s.seconds) : std::string());
}

std::string ScenarioExecutor::Screenshot(const ScenarioStep& s) {
    auto& shot = ScenarioHooks::Get().screenshot;
    // Requested before the frame, so that the frame run next is the one captured. Without a hook
    // the step still runs its frame and passes, so a scenario with screenshots also works
    // headless.
    if (shot) shot(s.file);
    Frame();  // the frame the picture is of
    return shot ? s.file : "nothing drawn (headless), " + s.file + " not written";
}

int RunScenario(Runner& runner, const std::string& file) {
    return ScenarioExecutor(runner).Run(file);
}

}  // namespace quill
