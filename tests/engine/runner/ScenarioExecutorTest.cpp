/*
 * Plays short scenario texts through ScenarioExecutor, and in one test through Runner itself, then
 * checks the exit status and the lines printed. The fixture empties the shared ScenarioHooks
 * before a test and restores them afterwards, so a test sees just the slots it fills. A text built
 * by On goes to Play, which writes it to a temporary file, runs it on a new headless Runner and
 * gathers the lines in a Played. Most expected numbers rest on two facts: a frame lasts 1/60 s,
 * and ScenarioProbe.count grows by 2 a frame while its counting field is on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioExecutor.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/runner/ScenarioProbe.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Input.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;

struct Played {
    // Stays -1 until Play stores what ScenarioExecutor::Run returned.
    int status = -1;
    // One element is one line without its newline. Contains therefore compares a whole line, not a
    // part of it.
    std::vector<std::string> out, err;
    std::string errText() const {
        std::string s;
        for (const auto& l : err) s += l + "\n";
        return s;
    }
};

// Lets "<< p" in an expectation show the status and both outputs when it fails; output lines are
// indented and error lines are not.
std::ostream& operator<<(std::ostream& os, const Played& p) {
    os << "status " << p.status << "\n";
    for (const auto& l : p.out) os << "  " << l << "\n";
    return os << p.errText();
}

// A scenario on the test scene; `top` adds top-level members ("\"prefs\": {...},").
std::string On(const std::string& steps, const std::string& top = "") {
    // The steps key follows directly after top, so a non-empty top has to end with its own comma
    // or the text is no longer JSON.
    return R"({"name": "t", "start": "TestScene", )" + top + R"( "steps": [)" + steps + "]}";
}

// Plays scenario texts in-process on a fresh runner each time, as the game binary would.
class ScenarioExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, not a reference: the next statement overwrites the shared hooks, and TearDown
        // needs the old slots back.
        saved_ = ScenarioHooks::Get();
        // The runner on its own: no game, kit or service has filled a slot.
        ScenarioHooks::Get() = ScenarioHooks{};
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/quill-scenario-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Also drops the lambdas a test installed. Many of them capture that test's locals by
        // reference and must not be called once it has returned.
        ScenarioHooks::Get() = saved_;
        // Settings from a scenario outlast the run that loaded them (one test reads them after
        // Play), so they are cleared here to keep them out of the next test.
        RunSettings::Clear();
        fs::remove_all(dir_);
    }

    fs::path Write(const std::string& text) {
        fs::path file = dir_ / "test.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read. A second Play in one test replaces the first text.
        std::ofstream(file) << text;
        return file;
    }

    Played Play(const std::string& text) {
        fs::path file = Write(text);
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.scenario = file.string();
        Runner runner(o);
        // Declared before the executor, whose two callbacks append to it by reference: the first
        // takes output lines, the second error lines.
        Played p;
        ScenarioExecutor ex(
            runner, [&](const std::string& l) { p.out.push_back(l); },
            [&](const std::string& l) { p.err.push_back(l); });
        p.status = ex.Run(file.string());
        return p;
    }

    fs::path dir_;
    ScenarioHooks saved_;
};

// One row of the table below: a scenario text, the status it must end with and the line that
// explains it.
struct StatusCase {
    std::string name;
    std::string scenario;
    int status;
    std::string line;  // a whole line of the output, or part of the error for status 2
    // GoogleTest picks this up to print the parameter, so a failing row shows its short name and
    // not the whole scenario.
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the fixture's Play to the table's rows; each row runs as a test of its own, with fresh
// hooks and a fresh folder.
class ScenarioStatus : public ScenarioExecutorTest,
                       public ::testing::WithParamInterface<StatusCase> {};

// Checks two shapes of result. Bad input gives exactly one error line, which names the file; a run
// that was played, passed or failed, explains itself in the normal output and leaves the error
// output empty.
TEST_P(ScenarioStatus, ExitStatusAndTheLineThatSaysWhy) {
    const StatusCase& c = GetParam();
    Played p = Play(c.scenario);
    EXPECT_EQ(p.status, c.status) << p;
    if (c.status == kExitBadInput) {
        // ASSERT, because the next lines index err[0], which does not exist if nothing was
        // reported.
        ASSERT_EQ(p.err.size(), 1u) << p;
        EXPECT_THAT(p.err[0], HasSubstr((dir_ / "test.json").string()));
        EXPECT_THAT(p.err[0], HasSubstr(c.line)) << p;
    } else {
        // Equality with a whole line, unlike the substring match above, so a row has to spell out
        // the full text.
        EXPECT_THAT(p.out, Contains(c.line)) << p;
        EXPECT_TRUE(p.err.empty()) << p;
    }
}

// One frame gives a count of 2, hence "expected 5, got 2". The until row waits 0.5 s, which is 30
// frames, and reports 60: its timeout runs on unscaled time and the probe counts even at time
// scale 0. The "not built yet" rows depend on SetUp having emptied the hooks, and they end as
// failed runs, not as bad input. Printing an address that leads nowhere still passes.
INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioStatus,
    ::testing::Values(
        StatusCase{"Passes", On(R"({"frames": 1}, {"expect": {"ScenarioProbe.count": 2}})"),
                   kExitOk, "2 passed, 0 failed"},
        StatusCase{"PrintOnlyPasses", On(R"({"print": "obj:Nowhere.name"})"), kExitOk,
                   "ok step 1 (print): obj:Nowhere.name = unavailable (no object 'Nowhere')"},
        StatusCase{"FailedExpect",
                   On(R"({"frames": 1}, {"expect": {"ScenarioProbe.count": 5}}, {"frames": 1})"),
                   kExitFailed, "FAIL step 2 (expect): ScenarioProbe.count: expected 5, got 2"},
        StatusCase{"FailedExpectStopsTheRun",
                   On(R"({"frames": 1}, {"expect": {"ScenarioProbe.count": 5}}, {"frames": 1})"),
                   kExitFailed, "1 passed, 1 failed"},
        StatusCase{"UntilTimesOutOnUnscaledTime", On(R"({"set": {"time.timeScale": 0}},
                          {"until": {"ScenarioProbe.count": -1}, "timeout": 0.5})"),
                   kExitFailed,
                   "FAIL step 2 (until): ScenarioProbe.count: expected -1, got 60 (after 0.5 s)"},
        StatusCase{"WaitOnAFrozenGameGivesUp", On(R"({"set": {"time.timeScale": 0}}, {"wait": 1})"),
                   kExitFailed,
                   "FAIL step 2 (wait): game time advanced 0 of 1 s in 600 unscaled seconds "
                   "(time scale 0)"},
        StatusCase{"CallFindsNothing", On(R"({"load": "Boot"}, {"call": "ScenarioProbe.Press"})"),
                   kExitFailed, "FAIL step 2 (call): no ScenarioProbe in the scene"},
        StatusCase{"ClickFindsNothing", On(R"({"click": "Counter/Nope"})"), kExitFailed,
                   "FAIL step 1 (click): no object 'Counter/Nope'"},
        StatusCase{"DriveNotBuilt", On(R"({"drive": {"throttle": 1}, "seconds": 1})"), kExitFailed,
                   "FAIL step 1 (drive): driving is not built yet"},
        StatusCase{"FlyNotBuilt", On(R"({"fly": {"lift": 1}, "seconds": 1})"), kExitFailed,
                   "FAIL step 1 (fly): flying is not built yet"},
        StatusCase{"AutopilotNotBuilt", On(R"({"autopilot": true, "timeout": 1})"), kExitFailed,
                   "FAIL step 1 (autopilot): the autopilot is not built yet"},
        StatusCase{"AdsStepNotBuilt",
                   On(R"({"ads": {"fill": true, "reward": true, "latency": 0}})"), kExitFailed,
                   "FAIL step 1 (ads): the simulated ad network is not built yet"},
        StatusCase{
            "AdsBeforeStartNotBuilt",
            On(R"({"frames": 1})", R"("ads": {"fill": true, "reward": true, "latency": 0},)"),
            kExitFailed, "FAIL before start: the simulated ad network is not built yet"},
        StatusCase{"SessionNotBuilt", On(R"({"frames": 1})", R"("session": {"missionNumber": 8},)"),
                   kExitFailed, "FAIL before start: the session record is not built yet"},
        StatusCase{"PlayerNotBuilt", On(R"({"expect": {"player.position": [0, 0, 0]}})"),
                   kExitFailed,
                   "FAIL step 1 (expect): player.position: the player lookup is not built yet"},
        StatusCase{"JournalNotBuilt", On(R"({"expect": {"journal": {"service": "mail"}}})"),
                   kExitFailed,
                   "FAIL step 1 (expect): journal: the service journal is not built yet"},
        StatusCase{"BadJson", R"({"name": "t", "steps": [)", kExitBadInput, "invalid JSON"},
        StatusCase{"NumberTooLarge", On(R"({"frames": 1})", R"("prefs": {"Coins": 1e400},)"),
                   kExitBadInput, "invalid JSON: number overflow parsing '1e400'"},
        StatusCase{"UnknownType", On(R"({"frames": 1}, {"expect": {"Nope.x": 1}})"), kExitBadInput,
                   "step 2 (expect): Nope.x: unknown type 'Nope'"},
        StatusCase{"UnknownField", On(R"({"set": {"ScenarioProbe.partner.nope": 1}})"),
                   kExitBadInput,
                   "step 1 (set): ScenarioProbe.partner.nope: ScenarioProbe has no field 'nope'"},
        StatusCase{"ValueDoesNotFit", On(R"({"set": {"ScenarioProbe.count": "many"}})"),
                   kExitBadInput, "ScenarioProbe.count: \"many\" does not fit a int field"},
        StatusCase{"ReadOnly", On(R"({"set": {"ScenarioProbe.doubled": 2}})"), kExitBadInput,
                   "ScenarioProbe.doubled is read-only"},
        StatusCase{"UnknownMethod", On(R"({"call": "ScenarioProbe.Explode"})"), kExitBadInput,
                   "step 1 (call): ScenarioProbe has no method 'Explode'"},
        StatusCase{"ArgumentOfTheWrongKind", On(R"({"call": "ScenarioProbe.Add", "arg": "x"})"),
                   kExitBadInput, "arg: \"x\" does not fit a int field"},
        StatusCase{"ArgumentCount", On(R"({"call": "ScenarioProbe.Add", "args": [1, 2]})"),
                   kExitBadInput, "ScenarioProbe.Add takes 1 argument(s), got 2"},
        StatusCase{"UnknownSceneToLoad", On(R"({"load": "Nowhere"})"), kExitBadInput,
                   "step 1 (load): no scene 'Nowhere' in the content"},
        StatusCase{"UnknownStartScene",
                   R"({"name": "t", "start": "Nowhere", "steps": [{"frames": 1}]})", kExitBadInput,
                   "start: no scene 'Nowhere' in the content"},
        StatusCase{"MoveToSomethingThatIsNoPosition",
                   On(R"({"move": "obj:Counter", "to": "ScenarioProbe.label"})"), kExitBadInput,
                   "ScenarioProbe.label is a text, not a position"}));

// Uses Runner::Run with the scenario named in the options, without a ScenarioExecutor of its own,
// and expects the same three statuses.
TEST_F(ScenarioExecutorTest, TheGameBinaryPathReturnsTheSameStatus) {
    struct Case {
        const char* steps;
        int status;
    };
    // One row per status: an expectation that holds, one that does not, and one that names an
    // unknown type.
    for (const Case& c : {Case{R"({"expect": {"scene": "TestScene"}})", kExitOk},
                          Case{R"({"expect": {"scene": "Boot"}})", kExitFailed},
                          Case{R"({"expect": {"Nope.x": 1}})", kExitBadInput}}) {
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.scenario = Write(On(c.steps)).string();
        // Keeps the messages of the failing rows out of the test log. GoogleTest allows one stderr
        // capture at a time, so it has to be ended before the next row starts another.
        testing::internal::CaptureStderr();
        Runner runner(o);
        EXPECT_EQ(runner.Run(), c.status) << c.steps;
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(ScenarioExecutorTest, StepsBeginOnTheFirstFrameTheStartSceneIsActive) {
    // The runner opens the start scene after the first frame, so it is active after the second;
    // without a start scene the steps begin after the first frame.
    Played p = Play(On(R"({"expect": {"scene": "TestScene", "time.time": 0.0333333}})"));
    // Two frames of 1/60 s make 0.0333333.
    EXPECT_EQ(p.status, kExitOk) << p;
    // Written out in full because On would add a start scene. One frame has passed, 0.0166667 s,
    // and Boot is the active scene.
    p = Play(R"({"name": "t", "steps": [{"expect": {"scene": "Boot", "time.time": 0.0166667}}]})");
    EXPECT_EQ(p.status, kExitOk) << p;
}

TEST_F(ScenarioExecutorTest, TheGamesStarterCanOpenTheStartSceneInstead) {
    // Stands in for the game's Starter: opens the scene it is told about in its first frame.
    ScenarioHooks::Get().gameOpensStartScene = true;
    std::optional<std::string> told;
    int hook = World::Get().AddHook(World::Phase::Input, [&] {
        // The told check makes the load happen once; without it the scene would be loaded again on
        // each frame and the probe would start over.
        if (!told && ScenarioHooks::Get().startScene) {
            told = ScenarioHooks::Get().startScene;
            SceneManager::LoadScene(*told);
        }
    });
    // Active after the first frame, and not loaded a second time by the runner (the probe
    // keeps counting across the next frame).
    Played p = Play(On(R"({"expect": {"scene": "TestScene", "time.time": 0.0166667}},
                          {"frames": 2}, {"expect": {"ScenarioProbe.count": 4}})"));
    // The hook captures told by reference, so it must be gone before this function returns.
    World::Get().RemoveHook(hook);
    EXPECT_EQ(p.status, kExitOk) << p;
    // The hook received the name from the scenario's start key through ScenarioHooks.
    EXPECT_EQ(told, "TestScene");
}

TEST_F(ScenarioExecutorTest, SettingsPrefsAndSessionAreInPlaceBeforeTheFirstSceneWakes) {
    // Plays the part of the game's session record. Its keys are the fields that exist, and the
    // hooks read and write it directly.
    json session = {{"missionNumber", 1}, {"gameMode", ""}};
    std::vector<size_t> objectsWhenSet;
    // at() throws for a field that is missing, where operator[] would quietly add it.
    ScenarioHooks::Get().sessionGet = [&](const std::string& f) { return session.at(f); };
    ScenarioHooks::Get().sessionSet = [&](const std::string& f, const json& v) {
        // The exception is the hook's way of refusing a field; the second run below shows it
        // coming back as bad input.
        if (!session.contains(f)) throw std::invalid_argument("GameManager has no field " + f);
        // The object count tells whether a scene was already loaded at the moment of the write.
        objectsWhenSet.push_back(World::Get().objectCount());
        session[f] = v;
    };
    // The top-level values have to be readable by the first step. The second step then writes a
    // session field while the scene is running.
    Played p = Play(On(R"({"expect": {"pref.Bike": 18, "pref.Mode": "Sports",
                                      "session.missionNumber": 8}},
                          {"set": {"session.gameMode": "Sports"}},
                          {"expect": {"session.gameMode": "Sports"}})",
                       R"("prefs": {"Bike": 18, "Mode": "Sports"},
                          "session": {"missionNumber": 8},
                          "settings": {"ads.fillRate": 0.5, "debug": {"on": true}},)"));
    EXPECT_EQ(p.status, kExitOk) << p;
    // One write from the top-level session and one from the set step; reads go through the other
    // hook and add nothing here.
    ASSERT_EQ(objectsWhenSet.size(), 2u);
    EXPECT_EQ(objectsWhenSet[0], 0u);  // the top-level session: no scene yet
    // The dot is part of the key, not a path into an object named ads.
    EXPECT_EQ(RunSettings::Get("ads.fillRate"), 0.5);
    // An object is kept whole as the value of its key.
    EXPECT_EQ(RunSettings::Get("debug"), json({{"on", true}}));
    EXPECT_FALSE(RunSettings::Has("other"));

    // money is not in the record, so the hook throws, and the message gets the address
    // session.money in front of it.
    p = Play(On(R"({"frames": 1})", R"("session": {"money": 8},)"));
    EXPECT_EQ(p.status, kExitBadInput) << p;
    EXPECT_THAT(p.errText(), HasSubstr("session.money: GameManager has no field money"));
}

TEST_F(ScenarioExecutorTest, DriveAndFlyHoldTheirInputsForTheGameSecondsThenRelease) {
    std::vector<std::pair<double, float>> drives;  // throttle, probe clock when set
    std::vector<double> lifts;
    // Reads the probe's game clock, or -1 when no probe exists, so that a drive input set outside
    // the scene would show up in the numbers.
    auto clock = [] {
        auto* p = FindObjectOfType<ScenarioProbe>();
        return p ? p->gameSeconds : -1.f;
    };
    // Records each call with its time. The count of calls matters too: the executor sets the input
    // once and does not repeat it each frame.
    ScenarioHooks::Get().drive = [&](const DriveInput& in) {
        drives.emplace_back(in.throttle, clock());
    };
    ScenarioHooks::Get().fly = [&](const FlyInput& in) { lifts.push_back(in.lift); };
    // 0.5 s of driving and 0.25 s of flying add up to the 0.75 expected at the end, so releasing
    // the inputs must not cost extra frames.
    Played p = Play(On(R"({"drive": {"throttle": 0.75, "steer": -0.5}, "seconds": 0.5},
                          {"fly": {"lift": 1}, "seconds": 0.25},
                          {"expect": {"ScenarioProbe.gameSeconds": 0.75}})"));
    EXPECT_EQ(p.status, kExitOk) << p;
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].first, 0.75);
    // The second call is the release: a default input with the throttle back at 0.
    EXPECT_EQ(drives[1].first, 0);
    EXPECT_NEAR(drives[1].second - drives[0].second, 0.5, 1e-4);
    // Lift goes to 1 for the step and back to 0 after it.
    EXPECT_EQ(lifts, (std::vector<double>{1, 0}));
}

TEST_F(ScenarioExecutorTest, AutopilotTicksUntilItSaysTheMissionIsComplete) {
    // The return value says whether the mission is complete. The probe gains 2 a frame, so 20 is
    // reached after 10 frames, the number in the expected line.
    ScenarioHooks::Get().autopilot = [] {
        auto* p = FindObjectOfType<ScenarioProbe>();
        return p && p->count >= 20;  // the probe counts 2 a frame
    };
    Played p = Play(On(R"({"autopilot": true, "timeout": 1})"));
    EXPECT_EQ(p.status, kExitOk) << p;
    EXPECT_THAT(p.out, Contains("ok step 1 (autopilot): mission complete after 10 frames")) << p;

    // An autopilot that never finishes: the step must end by its timeout.
    ScenarioHooks::Get().autopilot = [] { return false; };
    p = Play(On(R"({"autopilot": true, "timeout": 0.5})"));
    EXPECT_EQ(p.status, kExitFailed);
    EXPECT_THAT(p.out,
                Contains("FAIL step 1 (autopilot): the mission is not complete after 0.5 s"));
}

TEST_F(ScenarioExecutorTest, AdsAreScriptedFromStartAndFromTheStep) {
    std::vector<std::pair<AdsScript, size_t>> scripts;  // with the object count at the time
    ScenarioHooks::Get().ads = [&](const AdsScript& a) {
        scripts.emplace_back(a, World::Get().objectCount());
    };
    // Scripts ads twice with different values, so the two calls can be told apart: the top-level
    // script first, then the one from the step.
    Played p = Play(On(R"({"ads": {"fill": false, "reward": true, "latency": 2}})",
                       R"("ads": {"fill": true, "reward": false, "latency": 0.5},)"));
    EXPECT_EQ(p.status, kExitOk) << p;
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].first, (AdsScript{true, false, 0.5}));
    // No objects yet, so the top-level script was handed over before a scene was loaded.
    EXPECT_EQ(scripts[0].second, 0u);
    EXPECT_EQ(scripts[1].first, (AdsScript{false, true, 2}));
}

TEST_F(ScenarioExecutorTest, PlayerAndJournalComeFromTheirHooks) {
    // Makes Counter the player. The move step then acts on that object, which step 3 confirms by
    // looking it up by its own path.
    ScenarioHooks::Get().player = [] { return GameObject::Find("Counter"); };
    ScenarioHooks::Get().journal = [] {
        // The outer braces are the list and the next pair is a single object with three members.
        // The expectation names two of them and still matches, so members it leaves out are
        // ignored.
        return std::vector<json>{{{"service", "browser"}, {"call", "open"}, {"url", "x"}}};
    };
    Played p = Play(On(R"({"expect": {"player.name": "Counter", "player.position": [1, 2, 3],
                                      "journal": {"service": "browser", "url": "x"}}},
                          {"move": "player", "to": "obj:Marker"},
                          {"expect": {"obj:Counter.position": [10, 0, -5]}},
                          {"expect": {"journal": {"service": "mail"}}})"));
    EXPECT_EQ(p.status, kExitFailed) << p;
    // Steps 1 to 3 pass: the lookups, the move to Marker and the new position. The mail entry of
    // step 4 is not in the journal.
    EXPECT_THAT(p.out, Contains("3 passed, 1 failed")) << p;
    EXPECT_THAT(p.out, Contains("FAIL step 4 (expect): journal: expected a journal entry with "
                                "{\"service\":\"mail\"}, got none among 1 entries"));
}

TEST_F(ScenarioExecutorTest, ClickPressesThroughTheHookUntilButtonsAreRegistered) {
    // The messages expected below belong to a registry without a Button type; where one is
    // registered the test is skipped instead of failing.
    if (TypeRegistry::Find("Button")) GTEST_SKIP() << "Button is registered";
    Played p = Play(On(R"({"click": "Button"})"));
    EXPECT_EQ(p.status, kExitFailed);
    EXPECT_THAT(p.out, Contains("FAIL step 1 (click): clicking buttons is not built yet")) << p;

    // Treats an object with a ScenarioProbe as a button. Returning false reports that there was
    // nothing to press.
    ScenarioHooks::Get().press = [](GameObject& go) {
        auto* probe = go.GetComponent<ScenarioProbe>();
        if (probe) probe->Press();
        return probe != nullptr;
    };
    // Button's press adds 5 to Counter through its event.
    p = Play(On(R"({"set": {"ScenarioProbe.counting": false}}, {"click": "Button"},
                   {"expect": {"ScenarioProbe.count": 5}}, {"click": "Counter/Hidden"})"));
    EXPECT_EQ(p.status, kExitFailed);
    // Counting is switched off first, so the 5 can come from the click alone. The set, the click
    // and the expectation pass, and the hidden object stops the run.
    EXPECT_THAT(p.out, Contains("3 passed, 1 failed")) << p;
    EXPECT_THAT(p.out, Contains("FAIL step 4 (click): 'Counter/Hidden' is inactive")) << p;
    // This object is active but has no probe, so the hook returns false and the step reports a
    // missing button.
    p = Play(On(R"({"click": "Main Camera"})"));
    EXPECT_THAT(p.out, Contains("FAIL step 1 (click): 'Main Camera' has no button")) << p;
}

// The test scene's canvas: "Add Button" (Counter.Add(100)) in the open, "Covered Button" under
// "Cover", "Locked Button" not interactable, "Far Button" beyond the right edge.
TEST_F(ScenarioExecutorTest, TapsReachButtonsThroughTheEventSystemWhereAPersonWouldTouch) {
    // With counting off, the count changes by 100 per press that arrives: 100 after the tap by
    // name, 200 after the tap by point, and still 200 after a tap on empty screen.
    Played p = Play(On(R"({"set": {"ScenarioProbe.counting": false}},
                          {"tap": "Canvas/Add Button"}, {"expect": {"ScenarioProbe.count": 100}},
                          {"tap": [640, 460]}, {"expect": {"ScenarioProbe.count": 200}},
                          {"tap": [640, 10]}, {"expect": {"ScenarioProbe.count": 200}})"));
    EXPECT_EQ(p.status, kExitOk) << p;
    EXPECT_THAT(p.out, Contains("ok step 2 (tap): 'Canvas/Add Button' at [640, 460]")) << p;
    // The line names the label, the object actually hit, yet the count rose: the press travels up
    // from the label to its button.
    EXPECT_THAT(p.out, Contains("ok step 4 (tap): [640, 460] on 'Canvas/Add Button/Label'")) << p;
    // A tap by point that hits nothing is still a passed step, unlike a tap on a named object that
    // cannot be reached.
    EXPECT_THAT(p.out, Contains("ok step 6 (tap): [640, 10] on nothing")) << p;
    // A world object: where the main camera shows it.
    p = Play(On(R"({"tap": "obj:Counter"})"));
    EXPECT_THAT(p.out, Contains("ok step 1 (tap): 'Counter' at [688, 312]")) << p;
}

// A step that must be refused, and the rest of its failure line starting from the verb.
struct TapCase {
    std::string step;
    std::string line;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.step; }
};

class TapRefused : public ScenarioExecutorTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapRefused, SaysWhyAPersonCouldNotAndPressesNothing) {
    // The step goes between a set and an expect, which makes it number 2. Its failure ends the
    // run, so the expect after it is the one step reported as not run.
    Played p = Play(On(R"({"set": {"ScenarioProbe.counting": false}}, )" + GetParam().step +
                       R"(, {"expect": {"ScenarioProbe.count": 0}})"));
    EXPECT_EQ(p.status, kExitFailed) << p;
    EXPECT_THAT(p.out, Contains("FAIL step 2 (" + GetParam().line)) << p;
    EXPECT_THAT(p.out, Contains("1 not run")) << p;
}

// Far Button has its centre at x 1540 on a screen 1280 wide. Dragging it by -300 would end at
// 1240, on the screen, but the start point decides. Canvas is judged at [640, 360], the middle of
// the screen. The same checks apply to tap, hold and drag, and the message uses the object's own
// name, such as 'Hidden', and not the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapRefused,
    ::testing::Values(
        TapCase{R"({"tap": "Canvas/Covered Button"})",
                "tap): tap 'Covered Button': covered by 'Canvas/Cover'"},
        TapCase{R"({"hold": "Canvas/Covered Button", "seconds": 1})",
                "hold): hold 'Covered Button': covered by 'Canvas/Cover'"},
        TapCase{R"({"tap": "Canvas/Locked Button"})",
                "tap): tap 'Locked Button': not interactable"},
        TapCase{R"({"drag": "Canvas/Far Button", "by": [-300, 0], "seconds": 1})",
                "drag): drag 'Far Button': off screen (its centre at [1540, 360] on a 1280x720 "
                "screen)"},
        TapCase{R"({"tap": "Counter/Hidden"})", "tap): tap 'Hidden': inactive"},
        TapCase{R"({"tap": "obj:Marker"})",
                "tap): tap 'Marker': off screen (its centre at [1887, 485] on a 1280x720 screen)"},
        TapCase{R"({"tap": "obj:Main Camera"})", "tap): tap 'Main Camera': behind the main camera"},
        TapCase{R"({"tap": "obj:Canvas"})",
                "tap): tap 'Canvas': takes no pointer input (nothing there at [640, 360])"}));

TEST_F(ScenarioExecutorTest, AFullScreenCoverTakesEveryTap) {
    // The returned text names what covers the screen and is quoted in the failure line.
    ScenarioHooks::Get().screenCover = [] { return std::string("Overlay (interstitial ad u1)"); };
    Played p = Play(On(R"({"tap": "Canvas/Add Button"})"));
    EXPECT_THAT(p.out, Contains("FAIL step 1 (tap): tap 'Add Button': covered by 'Overlay "
                                "(interstitial ad u1)'"))
        << p;
    // A bare point is refused as well, although no object was named.
    p = Play(On(R"({"tap": [640, 460]})"));
    EXPECT_THAT(p.out,
                Contains("FAIL step 1 (tap): tap [640, 460]: covered by 'Overlay (interstitial ad "
                         "u1)'"))
        << p;
}

// What the game sees of keys, pads and pointers, frame by frame, in the input phase.
struct Seen {
    // Down counters rise on the frame a press begins, while the frame counters rise on each frame
    // the input is held.
    int escapeDown = 0, upHeldFrames = 0, startDown = 0, triggerFrames = 0, pressedFrames = 0;
    float trigger = 0;
};

TEST_F(ScenarioExecutorTest, KeysPadsAndHoldsArriveThroughTheInputSystem) {
    Seen seen;
    // Runs once a frame in the input phase and adds to seen by reference, so it has to be removed
    // before seen goes out of scope.
    const int hook = World::Get().AddHook(World::Phase::Input, [&seen] {
        seen.escapeDown += Input::GetKeyDown("escape");
        seen.upHeldFrames += Input::GetKey("up");
        // The start button of the pad step arrives under its numbered name.
        seen.startDown += Input::GetKeyDown("joystick button 6");
        const float t = Input::GetAxis("Right Trigger");
        // Keeps the last non-zero value, since the axis is back at 0 by the time the test looks.
        if (t > 0) ++seen.triggerFrames, seen.trigger = t;
        seen.pressedFrames += EventSystem::IsPointerPressed(0);
    });
    // One kind of input follows another, so each counter in seen belongs to a single step.
    Played p = Play(On(R"({"key": "Escape"}, {"key": ["Up", "Left"], "seconds": 0.5},
                          {"pad": {"button": "start"}},
                          {"pad": {"axis": "righttrigger", "value": 0.75}, "seconds": 0.25},
                          {"hold": "Canvas/Add Button", "seconds": 1},
                          {"screenshot": "x.png"})"));
    World::Get().RemoveHook(hook);
    EXPECT_EQ(p.status, kExitOk) << p;
    EXPECT_EQ(seen.escapeDown, 1) << "down one frame, up the next";
    EXPECT_EQ(seen.upHeldFrames, 31) << "the first frame and 0.5 s more";
    EXPECT_EQ(seen.startDown, 1);
    // 0.25 s is 15 frames, plus the first one.
    EXPECT_EQ(seen.triggerFrames, 16);
    EXPECT_FLOAT_EQ(seen.trigger, 0.75f);
    // 1 s is 60 frames, plus the first one.
    EXPECT_EQ(seen.pressedFrames, 61);
    // A screenshot step passes in a headless run and says that no file was written.
    EXPECT_THAT(p.out, Contains("ok step 6 (screenshot): nothing drawn (headless), x.png not "
                                "written"))
        << p;
}

}  // namespace
}  // namespace quill
