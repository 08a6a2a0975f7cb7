/*
 * Checks the animator by stepping it frame by frame: a controller is parsed from JSON text,
 * parameters are set, frames are run, and the resulting state, normalized time, events or IK goals
 * are read back. Families of similar cases are tables of structs, each run through one
 * parameterized test whose fixture is built on AnimTest. Refused parameter calls and undeliverable
 * events do not throw but land in the problems list, while a broken controller raises
 * ContentError. The closing test goes through real content files and the type registry instead of
 * direct calls.
 */
#include <cmath>
#include <ostream>

#include "../scene/TempContent.h"
#include "AnimFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

namespace quill::test {
namespace {

// A panel: closed until "Open", plays the open clip once, idles until "Close".
const char* kPanel = R"({
    "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"},
                   {"name": "Walk", "type": "Bool", "default": true},
                   {"name": "right", "type": "Float", "default": 0.5},
                   {"name": "R", "type": "Int", "default": 3}],
    "states": [{"name": "Closed", "clip": "panel_closed", "length": 1, "loop": true},
               {"name": "Open", "clip": "panel_open", "length": 0.5},
               {"name": "Idle", "clip": "panel_idle", "length": 1, "loop": true}],
    "transitions": [
        {"from": "Any", "to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]},
        {"from": "Open", "to": "Idle", "exitTime": 1},
        {"from": "Idle", "to": "Closed", "conditions": [{"parameter": "Close", "mode": "If"}]}]})";

// ---- parameters ----

TEST_F(AnimTest, ParametersWithoutAControllerReadBackWhatWasSet) {
    // Without a controller there are no declarations to check against, so made-up names of each
    // kind are accepted and problems stays empty to the end.
    Animator* a = Make("");
    a->SetBool("ideal", true);
    a->SetBool("leftturn", false);
    a->SetFloat("right", -0.75f);
    a->SetInteger("gear", 4);
    a->SetTrigger("R5");
    EXPECT_TRUE(a->GetBool("ideal"));
    EXPECT_FALSE(a->GetBool("leftturn"));
    EXPECT_FLOAT_EQ(a->GetFloat("right"), -0.75f);
    EXPECT_EQ(a->GetInteger("gear"), 4);
    // A trigger has no getter of its own: GetBool reports whether it is still pending, which is
    // how these tests see that one was consumed.
    EXPECT_TRUE(a->GetBool("R5"));
    a->ResetTrigger("R5");
    EXPECT_FALSE(a->GetBool("R5"));
    EXPECT_EQ(a->currentState(), "");
    Frames(3);
    EXPECT_TRUE(problems.empty());
}

TEST_F(AnimTest, DeclaredParametersStartAtTheirDefaultsAndOthersAreRefused) {
    Animator* a = Make(kPanel);
    EXPECT_TRUE(a->GetBool("Walk"));
    EXPECT_FLOAT_EQ(a->GetFloat("right"), 0.5f);
    EXPECT_EQ(a->GetInteger("R"), 3);
    EXPECT_FALSE(a->GetBool("Open"));
    // "Run" is not declared in kPanel. The set is repeated to show that the second refusal of the
    // same name adds no further warning.
    a->SetBool("Run", true);
    a->SetBool("Run", true);
    EXPECT_FALSE(a->GetBool("Run"));
    // A declared name with the wrong kind of setter is refused too, and the Float keeps its
    // default of 0.5 rather than becoming 1.
    a->SetBool("right", true);
    EXPECT_FLOAT_EQ(a->GetFloat("right"), 0.5f);
    // Three refused calls give two entries: the two on "Run" share one, and "right" adds the
    // other. ASSERT stops here on a mismatch, since the lines below index both entries.
    ASSERT_EQ(problems.size(), 2u);  // one warning per name
    EXPECT_NE(problems[0].find("parameter 'Run' does not exist"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("SetBool on Float parameter 'right'"), std::string::npos)
        << problems[1];
}

// ---- transitions ----

TEST_F(AnimTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
    Animator* a = Make(kPanel);
    // kPanel marks no start state. The first one in its list is entered, and it is current before
    // any frame has run.
    EXPECT_EQ(a->currentState(), "Closed");
    a->SetTrigger("Close");  // nothing leaves Closed on it: it waits
    a->SetTrigger("Open");
    // One frame is enough because the transition from Any has a condition and no exit time, so it
    // need not wait for the Closed clip to end.
    Frames(1);
    EXPECT_EQ(a->currentState(), "Open");
    EXPECT_FALSE(a->GetBool("Open"));
    EXPECT_TRUE(a->GetBool("Close"));
    // 40 frames at 60 per second are about 0.67 s, longer than the 0.5 s open clip. Open leaves at
    // its exit time, then Idle finds Close still pending and moves on to Closed within the same
    // run.
    Frames(40);  // the open clip plays out, Idle takes the waiting trigger
    EXPECT_EQ(a->currentState(), "Closed");
    EXPECT_FALSE(a->GetBool("Close"));
}

// Brackets the exit between two readings, so leaving a frame too early or a frame too late both
// fail.
TEST_F(AnimTest, ExitTimeLeavesOnTheFirstFrameThatReachesIt) {
    Animator* a = Make(kPanel);
    a->Play("Open");
    // Normalized time gained per frame: a sixtieth of a second over a 0.5 s clip is about 0.033,
    // so the clip lasts about 30 frames.
    const float step = float(kFrame) / 0.5f;
    float before = 0;
    // The limit of 100 frames ends the loop if the exit never happens; the state check after it
    // then fails instead of the test hanging.
    for (int i = 0; i < 100 && a->IsInState("Open"); ++i) {
        before = a->normalizedTime();
        Frames(1);
    }
    ASSERT_EQ(a->currentState(), "Idle");
    // before is the last reading taken while still in Open. It must lie below 1, and one more step
    // must reach 1; the 1e-5 absorbs rounding from adding up many float steps.
    EXPECT_LT(before, 1.0f);
    EXPECT_GE(before + step, 1.0f - 1e-5f);
    // The new state starts at exactly 0: whatever the last step overshot past the end of Open is
    // not carried over.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
}

// One transition test: a parameter is declared, a single condition is put on A to B, and set is
// applied before the one frame that decides.
struct Condition {
    const char* name;
    const char* parameter;  // declaration
    const char* condition;
    std::function<void(Animator&)> set;
    bool moves;
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Condition& c, std::ostream* os) {
    *os << c.name;
}

// Greater is strict: with a threshold of 0.1 the value 0.2 moves and 0.1 itself does not. The
// IfNot row declares its parameter true, so it is the call in set that opens the transition.
const Condition kConditions[] = {
    {"IfBoolTrue", R"({"name": "p", "type": "Bool"})", R"({"parameter": "p", "mode": "If"})",
     [](Animator& a) { a.SetBool("p", true); }, true},
    {"IfBoolFalse", R"({"name": "p", "type": "Bool"})", R"({"parameter": "p", "mode": "If"})",
     [](Animator& a) { a.SetBool("p", false); }, false},
    {"IfNot", R"({"name": "p", "type": "Bool", "default": true})",
     R"({"parameter": "p", "mode": "IfNot"})", [](Animator& a) { a.SetBool("p", false); }, true},
    {"GreaterAbove", R"({"name": "p", "type": "Float"})",
     R"({"parameter": "p", "mode": "Greater", "threshold": 0.1})",
     [](Animator& a) { a.SetFloat("p", 0.2f); }, true},
    {"GreaterAtThreshold", R"({"name": "p", "type": "Float"})",
     R"({"parameter": "p", "mode": "Greater", "threshold": 0.1})",
     [](Animator& a) { a.SetFloat("p", 0.1f); }, false},
    {"LessBelow", R"({"name": "p", "type": "Float"})",
     R"({"parameter": "p", "mode": "Less", "threshold": -1})",
     [](Animator& a) { a.SetFloat("p", -2); }, true},
    {"IntGreater", R"({"name": "p", "type": "Int"})",
     R"({"parameter": "p", "mode": "Greater", "threshold": 2})",
     [](Animator& a) { a.SetInteger("p", 3); }, true},
    {"EqualsHit", R"({"name": "p", "type": "Int"})",
     R"({"parameter": "p", "mode": "Equals", "threshold": 7})",
     [](Animator& a) { a.SetInteger("p", 7); }, true},
    {"EqualsMiss", R"({"name": "p", "type": "Int"})",
     R"({"parameter": "p", "mode": "Equals", "threshold": 7})",
     [](Animator& a) { a.SetInteger("p", 6); }, false},
    {"NotEqual", R"({"name": "p", "type": "Int"})",
     R"({"parameter": "p", "mode": "NotEqual", "threshold": 7})",
     [](Animator& a) { a.SetInteger("p", 6); }, true},
};

class Conditions : public AnimTest, public ::testing::WithParamInterface<Condition> {};

TEST_P(Conditions, DecideTheTransition) {
    const Condition& c = GetParam();
    // A loops and the transition has no exit time, so the condition alone can bring the animator
    // to B.
    Animator* a = Make(std::string(R"({"parameters": [)") + c.parameter + R"(],
        "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1}],
        "transitions": [{"from": "A", "to": "B", "conditions": [)" +
                       c.condition + "]}]}");
    c.set(*a);
    Frames(1);
    EXPECT_EQ(a->currentState(), c.moves ? "B" : "A");
}

// The name field becomes part of the test name, so names in the table must be unique and made of
// letters and digits. The other tables follow the same rule.
INSTANTIATE_TEST_SUITE_P(Cases, Conditions, ::testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- time ----

struct Speed {
    // Three factors multiply the pace of a state: the animator's speed, the global time scale and
    // the state's own speed. The mode decides whether the time scale counts.
    const char* name;
    float speed;
    float timeScale;
    AnimatorUpdateMode mode;
    float stateSpeed;
};
void PrintTo(const Speed& s, std::ostream* os) {
    *os << s.name;
}

const Speed kSpeeds[] = {
    {"Normal", 1, 1, AnimatorUpdateMode::Normal, 1},
    {"IntroAtTen", 10, 1, AnimatorUpdateMode::Normal, 1},
    {"Half", 0.5f, 1, AnimatorUpdateMode::Normal, 1},
    {"Stopped", 0, 1, AnimatorUpdateMode::Normal, 1},
    {"SlowGame", 1, 0.01f, AnimatorUpdateMode::Normal, 1},
    {"SlowGameUnscaled", 1, 0.01f, AnimatorUpdateMode::UnscaledTime, 1},
    {"FastState", 2, 1, AnimatorUpdateMode::Normal, 1.5f},
};

class Speeds : public AnimTest, public ::testing::WithParamInterface<Speed> {};

TEST_P(Speeds, ScaleTheStateTime) {
    const Speed& s = GetParam();
    Animator* a = Make(R"({"states": [{"name": "Run", "length": 2, "loop": true, "speed": )" +
                       std::to_string(s.stateSpeed) + "}]}");
    a->speed = s.speed;
    a->updateMode = s.mode;
    Time::timeScale = s.timeScale;
    const int frames = 45;
    Frames(frames);
    // Expected gain per frame, divided by 2 because the clip lasts 2 s. FastState gives 2 * 1.5 /
    // 2 = 1.5 per second, so 45 frames (0.75 s) reach 1.125: a looping state counts on past 1.
    // SlowGame reaches only 0.00375, while its unscaled twin reaches 0.375.
    const double perFrame =
        (s.mode == AnimatorUpdateMode::UnscaledTime ? kFrame : float(kFrame) * s.timeScale) *
        s.speed * s.stateSpeed / 2;
    EXPECT_NEAR(a->normalizedTime(), frames * perFrame, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, Speeds, ::testing::ValuesIn(kSpeeds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- events ----

struct EventCase {
    const char* name;
    bool loop;
    // Position of the event within the clip, from 0 to 1, not seconds.
    float time;
    float speed;
};
void PrintTo(const EventCase& e, std::ostream* os) {
    *os << e.name;
}

// The times 0 and 1 cover both edges of a clip, where an event is easily lost or fired twice.
// LoopFast moves about 0.117 per frame, so its frames seldom land on the event time exactly.
const EventCase kEvents[] = {
    {"LoopStart", true, 0, 1},      {"LoopMiddle", true, 0.3f, 1}, {"LoopLate", true, 0.7f, 1},
    {"LoopEnd", true, 1, 1},        {"LoopFast", true, 0.4f, 7},   {"OnceStart", false, 0, 1},
    {"OnceMiddle", false, 0.3f, 1}, {"OnceEnd", false, 1, 1},
};

class Events : public AnimTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(Events, FireOncePerPassWhenTheirTimeIsPassed) {
    const EventCase& e = GetParam();
    GameObject* go = GameObject::Create("Biker");
    auto* rider = go->AddComponent<Rider>();
    auto* a = go->AddComponent<Animator>();
    a->speed = e.speed;
    a->SetController(AnimatorController::Parse(
        "test.json", std::string(R"({"states": [{"name": "Ride", "length": 1, "loop": )") +
                         (e.loop ? "true" : "false") + R"(, "events": [{"time": )" +
                         std::to_string(e.time) + R"(, "method": "OnStep"}]}]})"));
    Frames(150);  // 2.5 s
    const float total = a->normalizedTime();
    // Pass k reaches its event at k + time, counting k from 0, so a loop has fired once for each
    // such value below total. LoopMiddle ends at 2.5 and gives ceil(2.2) = 3, for 0.3, 1.3 and
    // 2.3; LoopEnd gives ceil(1.5) = 2. A clip that does not loop fires once however long it runs.
    const int expected = e.loop ? int(std::ceil(total - e.time)) : 1;
    // Must be an ASSERT: the loop below indexes stepTimes up to expected.
    ASSERT_EQ(int(rider->stepTimes.size()), expected) << "normalized time " << total;
    const float step = float(kFrame) * e.speed;
    for (int k = 0; k < expected; ++k) {
        // Fired in the frame whose span [after - step, after) holds pass k's event time.
        const float after = rider->stepTimes[k];
        // The 1e-4 on both bounds keeps an event lying right on a frame edge from failing through
        // float rounding.
        EXPECT_LE(after - step, k + e.time + 1e-4f) << "pass " << k;
        EXPECT_GT(after, k + e.time - 1e-4f) << "pass " << k;
    }
    EXPECT_TRUE(problems.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Events, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, EventsPassTheirArgumentAndMissingReceiversAreErrors) {
    GameObject* go = GameObject::Create("Biker");
    auto* rider = go->AddComponent<Rider>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(AnimatorController::Parse("rider.json", R"({"states": [
        {"name": "Kick", "length": 0.5, "events": [
            {"time": 0.1, "method": "Hit", "arg": "left"},
            {"time": 0.2, "method": "Nobody"}]}]})"));
    // 20 frames are a third of a second, about 0.67 of this 0.5 s clip, so both event times have
    // been passed and each event has been due once.
    Frames(20);
    EXPECT_EQ(rider->hits, std::vector<std::string>{"left"});
    // The delivered Hit leaves no entry; the one problem comes from the method that no component
    // on the object offers.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Animation event 'Nobody' of state 'Kick' (rider.json) on 'Biker' "
                               "has no receiver"),
              std::string::npos)
        << problems[0];
}

// ---- IK ----

TEST_F(AnimTest, IKPassRunsBetweenUpdateAndLateUpdateAndStoresGoals) {
    GameObject* go = GameObject::Create("Biker");
    auto* rider = go->AddComponent<Rider>();
    auto* a = go->AddComponent<Animator>();
    // The controller says nothing about IK, and the pass runs all the same: it is on unless
    // "ikPass" is false.
    a->SetController(AnimatorController::Parse("bike.json", R"({"states": [{"name": "Ride"}]})"));
    Frames(1);
    // The handler comes after Update, so it can use what Update has just computed, and before
    // LateUpdate, which can already rely on the goals.
    EXPECT_EQ(Rider::log(), (std::vector<std::string>{"Update", "IK:0", "LateUpdate"}));
    EXPECT_EQ(a->ikPassCount(), 1);
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), rider->handTarget);
    EXPECT_EQ(a->GetIKRotation(AvatarIKGoal::LeftHand), rider->handRotation);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_FLOAT_EQ(a->GetIKRotationWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1);
    // The rider sets no goal for the right foot, so its weight stays 0.
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightFoot), 0);
    // A goal not set in a pass loses its weight but keeps its position.
    rider->pinFoot = false;
    // Weights are valid for one pass and must be set again in each, or the limb is released.
    Frames(1);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0);
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftFoot), rider->handTarget * 2.0f);
}

struct NoIK {
    const char* name;
    const char* controller;  // "" = none
    bool animatorEnabled;
    bool handlerEnabled;
    bool passRuns;  // the pass itself still runs, reaching nobody
};
void PrintTo(const NoIK& n, std::ostream* os) {
    *os << n.name;
}

// HandlerDisabled is the row where the pass still runs: the animator counts it although the
// disabled rider is not called. In the other rows the pass itself does not take place.
const NoIK kNoIK[] = {
    {"AnimatorDisabled", R"({"states": [{"name": "Ride"}]})", false, true, false},
    {"HandlerDisabled", R"({"states": [{"name": "Ride"}]})", true, false, true},
    {"NoController", "", true, true, false},
    {"PassSwitchedOff", R"({"ikPass": false, "states": [{"name": "Ride"}]})", true, true, false},
};

class NoIKPass : public AnimTest, public ::testing::WithParamInterface<NoIK> {};

TEST_P(NoIKPass, CallsNoHandler) {
    const NoIK& c = GetParam();
    GameObject* go = GameObject::Create("Biker");
    auto* rider = go->AddComponent<Rider>();
    auto* a = go->AddComponent<Animator>();
    if (*c.controller) a->SetController(AnimatorController::Parse("bike.json", c.controller));
    a->SetEnabled(c.animatorEnabled);
    rider->SetEnabled(c.handlerEnabled);
    Frames(3);
    EXPECT_EQ(std::count(Rider::log().begin(), Rider::log().end(), "IK:0"), 0);
    // One pass per frame, so three frames give exactly 3, or 0 where the pass is off.
    EXPECT_EQ(a->ikPassCount(), c.passRuns ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoIKPass, ::testing::ValuesIn(kNoIK),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- content ----

struct BadController {
    const char* name;
    const char* json;
    // A part of the expected error text, searched for anywhere in the message, so a row may leave
    // out the file name.
    const char* message;
};
void PrintTo(const BadController& b, std::ostream* os) {
    *os << b.name;
}

// Each row breaks one rule of the controller format. Unknown keys are errors, so a misspelt
// "lenght" is reported rather than ignored. In NumberTooLarge, column 37 is where 1e999 begins,
// counted from 1.
const BadController kBad[] = {
    {"NotJson", "{", "c.json: not valid JSON"},
    {"NumberTooLarge", R"({"states": [{"name": "A", "length": 1e999}]})",
     "c.json: not valid JSON: line 1, column 37: number overflow parsing '1e999'"},
    {"NoStates", R"({"parameters": []})", "c.json: \"states\" must be a list"},
    {"UnknownKey", R"({"states": [{"name": "A", "lenght": 1}]})",
     "c.json: state 'A': unknown key \"lenght\""},
    {"ZeroLength", R"({"states": [{"name": "A", "length": 0}]})",
     "state 'A': \"length\" must be above 0"},
    {"UnknownState", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
     "c.json: transitions[0]: no state 'B'"},
    {"NoCondition",
     R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
     "transition A -> B: needs conditions or an exit time"},
    {"UnknownParameter", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [
        {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]})",
     "transition A -> B: no parameter 'Go'"},
    {"ModeMismatch", R"({"parameters": [{"name": "v", "type": "Float"}],
        "states": [{"name": "A"}, {"name": "B"}], "transitions": [
        {"from": "Any", "to": "B", "conditions": [{"parameter": "v", "mode": "If"}]}]})",
     "transition Any -> B: mode If does not fit Float parameter 'v'"},
    {"BadParamType",
     R"({"parameters": [{"name": "v", "type": "Double"}], "states": [{"name": "A"}]})",
     "parameter 'v': \"type\" must be one of Float, Int, Bool, Trigger"},
    {"EventTime", R"({"states": [{"name": "A", "events": [{"time": 2, "method": "M"}]}]})",
     "state 'A': an event needs a \"method\" and a time 0 to 1"},
};

class BadControllers : public AnimTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllers, NameTheFileAndPlace) {
    try {
        AnimatorController::Parse("c.json", GetParam().json);
        // Reached only if Parse returned normally. Only ContentError is caught below, so an
        // exception of another type also fails the test.
        FAIL() << "accepted a broken controller";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadControllers, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, ScenesNameControllersByResourcePath) {
    TempContent content;
    // Cleared before and after the test, so that a controller cached under the same path by
    // another test is not used here, nor this one's later.
    AnimatorController::ClearCache();
    content.Write("resources/Animators/Panel.json", kPanel);
    // The scene gives the path without "resources/" and without ".json"; the error expected
    // further down shows how it is expanded.
    content.Write("scenes/Menu.json", R"({"objects": [{"name": "Panel", "components": [
        {"type": "Animator", "fields": {"controller": "Animators/Panel", "speed": 2}}]}]})");
    SceneManager::LoadSceneNow("Menu");
    auto* a = GameObject::Find("Panel")->GetComponent<Animator>();
    EXPECT_EQ(a->controllerPath(), "Animators/Panel");
    EXPECT_EQ(a->currentState(), "Closed");
    const TypeInfo* type = TypeRegistry::Find("Animator");
    // Calls and reads by name through the registry rather than the C++ members, which also proves
    // that SetTrigger and currentState are registered and that the state cannot be written from
    // there.
    type->FindMethod("SetTrigger")->call(*a, {Value::String("Open")});
    Frames(1);
    EXPECT_EQ(type->FindField("currentState")->get(a).s, "Open");
    EXPECT_TRUE(type->FindField("currentState")->readOnly);

    // The misspelt path must stop the load with an error naming the component, the field and the
    // full file path, so that the author of a scene can find the mistake.
    content.Write("scenes/Broken.json", R"({"objects": [{"name": "Panel", "components": [
        {"type": "Animator", "fields": {"controller": "Animators/Pannel"}}]}]})");
    try {
        SceneManager::LoadSceneNow("Broken");
        FAIL() << "loaded a scene naming a missing controller";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("component Animator, field 'controller': "
                                             "resources/Animators/Pannel.json: no such animator "
                                             "controller"),
                  std::string::npos)
            << e.what();
    }
    AnimatorController::ClearCache();
}

}  // namespace
}  // namespace quill::test
