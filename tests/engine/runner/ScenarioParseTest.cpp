/*
 * Checks how ScenarioParser turns scenario text into a Scenario, and how it refuses text that
 * breaks the rules. Accepted text is covered by the shared example files, compared with their own
 * JSON, by one text that uses each verb, and by a set of input steps. Refused text is covered by
 * three tables of BadText rows run through ScenarioReject, which look for part of the
 * ScenarioError message. Line numbers are part of what is promised, so the texts are laid out with
 * known line breaks, mostly by WithSteps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/runner/ScenarioError.h"
#include "engine/runner/ScenarioParser.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Kind = ScenarioStep::Kind;
using nlohmann::json;
using ::testing::HasSubstr;

// Two levels above the test folder that the build passes in, then shared/scenarios.
fs::path ExampleDir() {
    return fs::path(QUILL_TEST_DIR) / ".." / ".." / "shared" / "scenarios";
}

// The shared examples are not ours to pin down in detail, so check that what was parsed is
// faithful to the file rather than what the file says.
TEST(ScenarioExamples, ParseFaithfully) {
    // A checkout without the shared folder skips this test; a folder without any scenario in it
    // fails at the end.
    if (!fs::is_directory(ExampleDir())) GTEST_SKIP() << "no examples at " << ExampleDir();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(ExampleDir())) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // Adds the file's path to any failure below, as one test goes through many files.
        SCOPED_TRACE(entry.path().string());
        Scenario sc = ScenarioParser::ParseFile(entry.path());
        std::ifstream in(entry.path());
        // Keeps the keys in file order. Plain json would sort them, and the order check on pairs
        // further down would compare against the wrong sequence.
        nlohmann::ordered_json raw = nlohmann::ordered_json::parse(in);

        EXPECT_EQ(sc.name, raw["name"]);
        // Optional parts must be set exactly when their key is in the file.
        EXPECT_EQ(sc.start.has_value(), raw.contains("start"));
        EXPECT_EQ(sc.ads.has_value(), raw.contains("ads"));
        // ASSERT, because the loop uses the same index on both lists.
        ASSERT_EQ(sc.steps.size(), raw["steps"].size());
        int lastLine = 0;
        for (size_t i = 0; i < sc.steps.size(); ++i) {
            const ScenarioStep& s = sc.steps[i];
            // Steps count from 1, as messages show them, while i counts from 0.
            EXPECT_EQ(s.number, static_cast<int>(i) + 1);
            EXPECT_EQ(s.raw, raw["steps"][i]);
            EXPECT_TRUE(s.raw.contains(ScenarioStep::VerbName(s.kind))) << s.raw;
            // Lines must strictly rise, so two steps of an example may not begin on the same line.
            EXPECT_GT(s.line, lastLine);
            lastLine = s.line;
            // These are the verbs whose value is a set of address and value pairs.
            if (s.kind == Kind::Expect || s.kind == Kind::Until || s.kind == Kind::Set) {
                // Pairs keep file order and values.
                const auto& pairs = s.raw[ScenarioStep::VerbName(s.kind)];
                // ASSERT, because the loop below reads values[k] for each pair of the file.
                ASSERT_EQ(s.values.size(), pairs.size());
                size_t k = 0;
                for (const auto& [key, value] : pairs.items()) {
                    // Writing the parsed address back as text must give the key unchanged, so
                    // nothing was lost in splitting it.
                    EXPECT_EQ(s.values[k].address.ToString(), key);
                    // The file was read as ordered_json, so the value is converted to json before
                    // the two are compared.
                    EXPECT_EQ(s.values[k].value, json(value));
                    ++k;
                }
            }
        }
    }
    // Without this, a folder with no .json files would pass without having checked anything.
    EXPECT_GT(files, 0);
}

// One step per verb; step k sits on line k + 8.
constexpr const char* kEveryVerb = R"json({
  "name": "every verb",
  "prefs": {"Bike": 18, "SelectedMode": "Sports"},
  "session": {"missionNumber": 8, "gameMode": "Sports"},
  "settings": {"ads.fillRate": 0.5},
  "ads": {"fill": true, "reward": false, "latency": 0.5},
  "start": "garage_scene",
  "steps": [
    {"frames": 2},
    {"wait": 1.5},
    {"realtime": 0.25},
    {"load": "level_1"},
    {"call": "NLevelSelection[1].SelectMode", "arg": "Challenge"},
    {"call": "NMainMenu.Buy", "args": [30, true]},
    {"click": "Canvas/Main Menu/Play(Clone)"},
    {"set": {"pref.Coins": 5, "obj:Canvas/Shop.activeSelf": true, "time.timeScale": 0}},
    {"print": "player.position"},
    {"move": "player", "to": [1, 2, 3], "rotation": [0, 90, 0]},
    {"move": "obj:Root/Truck", "to": "obj:Root/Spawn.position"},
    {"drive": {"throttle": 1, "steer": -0.5, "handbrake": true}, "seconds": 3},
    {"fly": {"lift": 0.5, "turn": -1}, "seconds": 2},
    {"autopilot": true, "timeout": 600},
    {"ads": {"fill": false, "reward": false, "latency": 0}},
    {"expect": {"scene": "level_1", "journal": {"service": "tracking"}, "nolog": "error"}},
    {"until": {"NGameController.player:Rigidbody.velocity.x": 0}, "timeout": 30},
    {"tap": "Canvas/Main Menu/Play(Clone)"},
    {"hold": "obj:Controls/Gas", "seconds": 2},
    {"drag": "obj:Controls/Wheel", "by": [40, 0], "seconds": 1},
    {"key": "Escape"},
    {"pad": {"button": "start"}},
    {"screenshot": "menu.png"}
  ]
})json";

// Parses the text above once, then checks the top-level parts, the order and lines of the steps,
// and finally the fields each verb fills in.
TEST(ScenarioParser, ReadsEveryPart) {
    Scenario sc = ScenarioParser::ParseText(kEveryVerb, "every.json");
    // The name is used as a label for the text; ParseText does not need a file by that name.
    EXPECT_EQ(sc.file, "every.json");
    EXPECT_EQ(sc.name, "every verb");
    EXPECT_EQ(sc.prefs,
              (std::map<std::string, ScenarioPref>{{"Bike", 18}, {"SelectedMode", "Sports"}}));
    EXPECT_EQ(sc.session.at("missionNumber"), 8);
    EXPECT_EQ(sc.session.at("gameMode"), "Sports");
    EXPECT_EQ(sc.settings.at("ads.fillRate"), 0.5);
    EXPECT_EQ(sc.ads, (AdsScript{true, false, 0.5}));
    EXPECT_EQ(sc.start, "garage_scene");

    const std::vector<Kind> kinds{
        Kind::Frames, Kind::Wait,      Kind::Realtime, Kind::Load,   Kind::Call,      Kind::Call,
        Kind::Click,  Kind::Set,       Kind::Print,    Kind::Move,   Kind::Move,      Kind::Drive,
        Kind::Fly,    Kind::Autopilot, Kind::Ads,      Kind::Expect, Kind::Until,     Kind::Tap,
        Kind::Hold,   Kind::Drag,      Kind::Key,      Kind::Pad,    Kind::Screenshot};
    // ASSERT, because the loop and the checks below index the steps by position.
    ASSERT_EQ(sc.steps.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(sc.steps[i].kind, kinds[i]) << i;
        EXPECT_EQ(sc.steps[i].line, static_cast<int>(i) + 9) << i;
    }
    // Call and Move appear twice and count once in the set. A verb added to AllKinds fails here
    // until it gets a step in the text above and an entry in kinds.
    EXPECT_EQ(std::set<Kind>(kinds.begin(), kinds.end()).size(), ScenarioStep::AllKinds().size());

    const auto& s = sc.steps;
    EXPECT_EQ(s[0].frames, 2);
    EXPECT_EQ(s[1].seconds, 1.5);
    EXPECT_EQ(s[2].seconds, 0.25);
    EXPECT_EQ(s[3].scene, "level_1");
    EXPECT_EQ(s[4].call.type, "NLevelSelection");
    EXPECT_EQ(s[4].call.index, 1);
    EXPECT_EQ(s[4].call.method, "SelectMode");
    // A single "arg" is stored as a list of one, the same form that "args" gives.
    EXPECT_EQ(s[4].call.args, std::vector<json>{"Challenge"});
    EXPECT_EQ(s[4].raw["arg"], "Challenge");
    // No index was written, and that is kept apart from an index of 0.
    EXPECT_EQ(s[5].call.index, std::nullopt);
    EXPECT_EQ(s[5].call.args, (std::vector<json>{30, true}));
    // The path is split at the slashes alone; the space and the parentheses stay in the names.
    EXPECT_EQ(s[6].clickNames, (std::vector<std::string>{"Canvas", "Main Menu", "Play(Clone)"}));
    ASSERT_EQ(s[7].values.size(), 3u);  // file order, not sorted
    EXPECT_EQ(s[7].values[0].address.ToString(), "pref.Coins");
    // The prefix obj: selects the root.
    EXPECT_EQ(s[7].values[1].address.root, AddressRoot::Object);
    EXPECT_EQ(s[7].values[1].value, true);
    EXPECT_EQ(s[7].values[2].address.root, AddressRoot::Time);
    EXPECT_EQ(s[8].address.ToString(), "player.position");
    // player is a root of its own and not an object path.
    EXPECT_EQ(s[9].move.object.root, AddressRoot::Player);
    EXPECT_EQ(s[9].move.toPoint, (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(s[9].move.rotation, (std::array<double, 3>{0, 90, 0}));
    // A move has either a point or an address as its target. This one has the point, and the next
    // step has the address.
    EXPECT_FALSE(s[9].move.toAddress);
    EXPECT_EQ(s[10].move.object.path, (std::vector<std::string>{"Root", "Truck"}));
    // ASSERT before the pointer-like access in the next line.
    ASSERT_TRUE(s[10].move.toAddress);
    EXPECT_EQ(s[10].move.toAddress->ToString(), "obj:Root/Spawn.position");
    // An omitted rotation stays unset; it is not read as [0, 0, 0].
    EXPECT_FALSE(s[10].move.toPoint || s[10].move.rotation);
    EXPECT_EQ(s[11].drive.throttle, 1);
    EXPECT_EQ(s[11].drive.steer, -0.5);
    // A control that the step leaves out is 0.
    EXPECT_EQ(s[11].drive.brake, 0);
    // A control also takes a bool: true is read as 1.
    EXPECT_EQ(s[11].drive.handbrake, 1);
    EXPECT_EQ(s[11].seconds, 3);
    EXPECT_EQ(s[12].fly.lift, 0.5);
    EXPECT_EQ(s[12].fly.turn, -1);
    EXPECT_EQ(s[12].fly.strafe, 0);
    EXPECT_EQ(s[12].seconds, 2);
    EXPECT_EQ(s[13].timeout, 600);
    EXPECT_EQ(s[14].ads, (AdsScript{false, false, 0}));
    ASSERT_EQ(s[15].values.size(), 3u);
    EXPECT_EQ(s[15].values[1].address.root, AddressRoot::Journal);
    // The members to look for are kept as JSON, not turned into an address.
    EXPECT_EQ(s[15].values[1].value, json::parse(R"({"service": "tracking"})"));
    EXPECT_EQ(s[16].timeout, 30);
    EXPECT_EQ(s[16].values[0].address.segments.size(), 4u);
    // Describe gives the number and the verb, the form that error messages use. Index 16 is step
    // 17.
    EXPECT_EQ(s[16].Describe(), "step 17 (until)");
}

TEST(ScenarioParser, MissingFileNamesIt) {
    try {
        // Must throw; if it returns, FAIL ends the test as failed.
        ScenarioParser::ParseFile("/nonexistent/dir/x.json");
        FAIL();
    } catch (const ScenarioError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent/dir/x.json: cannot be opened"));
    }
}

// A scenario with these steps, one per line: step N sits on line N + 2.
std::string WithSteps(std::initializer_list<std::string> steps) {
    std::string text = "{\"name\": \"t\",\n\"steps\": [";
    // The first step gets a bare line break and later ones a comma as well, so the list has no
    // trailing comma to upset the JSON.
    std::string sep = "\n";
    for (const auto& s : steps) {
        text += sep + s;
        sep = ",\n";
    }
    return text + "\n]}";
}

// Lines are found as fast at the end of a long file as at its start, and still right there.
TEST(ScenarioParser, LongFileNamesTheLineOfItsLastStep) {
    // Large enough that counting lines from the top again for each step would be noticeable.
    constexpr int kSteps = 20000;
    std::string text = "{\"name\": \"long\",\n\"steps\": [";
    // Writes steps 1 to 19999, each of them valid, so the first error the parser can meet is in
    // the last step.
    for (int i = 1; i < kSteps; ++i) text += "\n{\"frames\": 1},";
    text += "\n{\"frames\": 0}\n]}";
    try {
        ScenarioParser::ParseText(text, "long.json");
        FAIL() << "a step of 0 frames was accepted";
    } catch (const ScenarioError& e) {
        EXPECT_THAT(e.what(), HasSubstr("long.json:" + std::to_string(kSteps + 2) + ": step " +
                                        std::to_string(kSteps) + " (frames)"));
    }
}

// A text that must be refused, and a part of the message that must say why.
struct BadText {
    std::string text;
    std::string fragment;
    // Test output shows the fragment, which is short and tells rows apart, in place of the whole
    // scenario.
    friend void PrintTo(const BadText& c, std::ostream* os) { *os << c.fragment; }
};

class ScenarioReject : public ::testing::TestWithParam<BadText> {};

// Passes only if a ScenarioError with the fragment is thrown. Text that is accepted fails and is
// printed, and an exception of another type is not caught here, so GoogleTest reports it as a
// failure.
TEST_P(ScenarioReject, SaysWhereAndWhat) {
    const BadText& c = GetParam();
    try {
        ScenarioParser::ParseText(c.text, "bad.json");
        FAIL() << "accepted:\n" << c.text;
    } catch (const ScenarioError& e) {
        // A substring match, so a row can check the full position or just the part of the message
        // it is about.
        EXPECT_THAT(e.what(), HasSubstr(c.fragment)) << c.text;
    }
}

const std::string kOk = R"({"frames": 1})";

INSTANTIATE_TEST_SUITE_P(
    Document, ScenarioReject,
    ::testing::Values(
        BadText{"{\"name\": \"t\",\n  \"steps\": [\n    {\"frames\": 1},\n  ]\n}",
                "bad.json:4:3: invalid JSON at byte 49: syntax error"},
        BadText{"", "bad.json:1:1: invalid JSON"},
        BadText{"{\"name\": \"t\",\n\"prefs\": {\"Coins\": 1e400}, \"steps\": [{\"frames\": 1}]}",
                "bad.json:2:20: invalid JSON: number overflow parsing '1e400'"},
        BadText{"{\"name\": \"t\", \"steps\": [{\"wait\": -1E999}]}",
                "bad.json:1:34: invalid JSON: number overflow parsing '-1E999'"},

        BadText{"{\"name\": \"t\", \"steps\": [{\"frames\": 1}]} x", "invalid JSON"},
        BadText{"[1]", "bad.json: must hold one object, got [1]"},
        BadText{"{\"name\": \"t\",\n\"descripton\": \"\", \"steps\": []}",
                "bad.json:2: unknown key \"descripton\" (known: name, prefs,"},
        BadText{R"({"steps": [{"frames": 1}]})", "bad.json: needs \"name\""},
        BadText{R"({"name": 5, "steps": []})", "\"name\" must be a non-empty text, got 5"},
        BadText{R"({"name": "t"})", "needs \"steps\""},
        BadText{R"({"name": "t", "steps": []})", "\"steps\" must be a non-empty list, got []"},
        BadText{R"({"name": "t", "steps": {}})", "\"steps\" must be a non-empty list"},
        BadText{"{\"name\": \"t\", \"steps\": [{\"frames\": 1}],\n\"name\": \"u\"}",
                "bad.json:1: duplicate key \"name\""},
        BadText{"{\"name\": \"t\",\n\"prefs\": {\"Bike\": 1.5}, \"steps\": [{\"frames\": 1}]}",
                "bad.json:2: \"prefs.Bike\" must be an integer or a text, got 1.5"},
        BadText{R"({"name": "t", "prefs": {"Bike": 3000000000}, "steps": [{"frames": 1}]})",
                "\"prefs.Bike\" must be an integer or a text"},
        BadText{R"({"name": "t", "prefs": {"A": 1, "A": 2}, "steps": [{"frames": 1}]})",
                "duplicate key \"A\" in \"prefs\""},
        BadText{R"({"name": "t", "session": {"2x": 1}, "steps": [{"frames": 1}]})",
                "\"session\": \"2x\" is not a field name"},
        BadText{R"({"name": "t", "ads": {"fill": true, "reward": true}, "steps": []})",
                "\"ads\" needs \"latency\""},
        BadText{R"({"name": "t", "ads": {"fill": "yes", "reward": true, "latency": 1},
                   "steps": []})",
                "\"fill\" must be true or false, got \"yes\""},
        BadText{R"({"name": "t", "ads": {"fill": true, "reward": true, "latency": -1},
                   "steps": []})",
                "\"latency\" must be a number of seconds, 0 or more, got -1"},
        BadText{R"({"name": "t", "ads": {"fill": true, "reward": true, "latency": 1, "rate": 1},
                   "steps": []})",
                "unknown key \"rate\" in \"ads\""},
        BadText{R"({"name": "t", "start": "", "steps": []})",
                "\"start\" must be a non-empty text, got \"\""}));

// Messages give the step's number, and its verb once that is known; a repeated key is reported
// before that, so its rows have no verb. Columns count from 1 within the quoted address: in
// "A[x].B" the x is column 3, in "Canvas//Play" the second slash is column 8, and in
// "NMainMenu..x" the second dot is column 11. null is allowed for a pref, meaning delete it in a
// set and absent in an expect. Throttle runs from -1 to 1, but brake and handbrake from 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScenarioReject,
    ::testing::Values(
        BadText{WithSteps({kOk, "5"}), "bad.json:4: step 2: must be an object with one verb"},
        BadText{WithSteps({"{}"}), "bad.json:3: step 1: is empty; a step needs one verb"},
        BadText{WithSteps({R"({"sleep": 2})"}), "step 1: unknown verb \"sleep\" (verbs: frames,"},
        BadText{WithSteps({R"({"wait": 1, "frames": 2})"}),
                "step 1: has two verbs, \"wait\" and \"frames\""},
        BadText{WithSteps({kOk, kOk, R"({"wait": 1, "timeout": 3})"}),
                "bad.json:5: step 3 (wait): unknown key \"timeout\" (this verb takes nothing"},
        BadText{WithSteps({kOk, R"({"expect": {"pref.A": 1, "pref.A": 2}})"}),
                "bad.json:4: step 2: duplicate key \"pref.A\" in \"expect\""},
        BadText{WithSteps({R"({"wait": 1, "wait": 2})"}), "step 1: duplicate key \"wait\""},
        BadText{WithSteps({R"({"frames": 0})"}),
                "step 1 (frames): \"frames\" must be a positive whole number, got 0"},
        BadText{WithSteps({R"({"frames": 1.5})"}), "\"frames\" must be a positive whole number"},
        BadText{WithSteps({R"({"wait": "2"})"}),
                "step 1 (wait): \"wait\" must be a positive number, got \"2\""},
        BadText{WithSteps({R"({"realtime": -1})"}), "\"realtime\" must be a positive number"},
        BadText{WithSteps({R"({"load": ""})"}), "step 1 (load): \"load\" must be a non-empty"},
        BadText{WithSteps({R"({"call": "NLevelSelection"})"}),
                "step 1 (call): \"call\" must be \"Type.Method\" or \"Type[i].Method\", got "
                "\"NLevelSelection\""},
        BadText{WithSteps({R"({"call": "A.B.C"})"}), "\"call\" must be \"Type.Method\""},
        BadText{WithSteps({R"({"call": "pref.Save"})"}), "\"call\" must be \"Type.Method\""},
        BadText{WithSteps({R"({"call": "A[x].B"})"}), "expected an index at column 3"},
        BadText{WithSteps({R"({"call": "A.B", "arg": 1, "args": [1, 2]})"}),
                "\"arg\" and \"args\" together"},
        BadText{WithSteps({R"({"call": "A.B", "arg": {"x": 1}})"}),
                "\"arg\" must be a text, a number or a bool"},
        BadText{WithSteps({R"({"call": "A.B", "args": [1, null]})"}),
                "\"args[1]\" must be a text, a number or a bool, got null"},
        BadText{WithSteps({R"({"call": "A.B", "to": 1})"}),
                "unknown key \"to\" (this verb also takes \"arg\", \"args\")"},
        BadText{WithSteps({R"({"click": "Canvas//Play"})"}),
                "step 1 (click): \"click\": object path \"Canvas//Play\": empty name at column 8"},
        BadText{WithSteps({R"({"set": {}})"}), "step 1 (set): \"set\" must not be empty"},
        BadText{WithSteps({R"({"set": {"scene": "x"}})"}), "\"scene\" cannot be set"},
        BadText{WithSteps({R"({"set": {"has.A": true}})"}), "\"has.A\" cannot be set"},
        BadText{WithSteps({R"({"set": {"time.time": 1}})"}), "\"time.time\" cannot be set"},
        BadText{WithSteps({R"({"set": {"journal": {}}})"}), "\"journal\" cannot be set"},
        BadText{WithSteps({R"({"set": {"quit": true}})"}), "\"quit\" cannot be set"},
        BadText{WithSteps({R"({"expect": {"quit": 1}})"}), "\"quit\" must be true or false, got 1"},
        BadText{WithSteps({R"({"set": {"pref.A": 1.5}})"}),
                "\"pref.A\" must be an integer, a text or null (to delete it), got 1.5"},
        BadText{WithSteps({R"({"set": {"audio.volume": 2}})"}),
                "\"audio.volume\" must be a number from 0 to 1, got 2"},
        BadText{WithSteps({R"({"set": {"time.timeScale": -1}})"}),
                "\"time.timeScale\" must be a number, 0 or more, got -1"},
        BadText{WithSteps({R"({"set": {"NMainMenu..x": 1}})"}),
                "step 1 (set): address \"NMainMenu..x\": expected a field name at column 11"},
        BadText{WithSteps({R"({"print": 5})"}), "\"print\" must be a non-empty text, got 5"},
        BadText{WithSteps({R"({"print": "obj:"})"}), "step 1 (print): address \"obj:\""},
        BadText{WithSteps({R"({"move": "pref.X", "to": [0, 0, 0]})"}),
                "\"move\" must name an object (player, obj:Path or Type...), got \"pref.X\""},
        BadText{WithSteps({R"({"move": "player"})"}), "step 1 (move): needs \"to\""},
        BadText{WithSteps({R"({"move": "player", "to": [1, 2]})"}),
                "\"to\" must be [x, y, z], got [1,2]"},
        BadText{WithSteps({R"({"move": "player", "to": [1, 2, "3"]})"}),
                "\"to\" must be [x, y, z]"},
        BadText{WithSteps({R"({"move": "player", "to": "log"})"}),
                "\"to\" must be [x, y, z] or the address of a position, got \"log\""},
        BadText{WithSteps({R"({"move": "player", "to": "obj:A//B"})"}),
                "\"to\": address \"obj:A//B\": empty object name"},
        BadText{WithSteps({R"({"move": "player", "to": [0, 0, 0], "rotation": "up"})"}),
                "\"rotation\" must be [x, y, z], got \"up\""},
        BadText{WithSteps({R"({"drive": {"throttle": 1}})"}), "step 1 (drive): needs \"seconds\""},
        BadText{WithSteps({R"({"drive": {"throttle": 2}, "seconds": 1})"}),
                "\"throttle\" must be a number from -1 to 1, got 2"},
        BadText{WithSteps({R"({"drive": {"brake": -0.5}, "seconds": 1})"}),
                "\"brake\" must be a number from 0 to 1, got -0.5"},
        BadText{WithSteps({R"({"drive": {"gas": 1}, "seconds": 1})"}),
                "unknown key \"gas\" in \"drive\" (known: throttle, steer, brake, handbrake)"},
        BadText{WithSteps({R"({"drive": {"handbrake": "on"}, "seconds": 1})"}),
                "\"handbrake\" must be a number from 0 to 1, got \"on\""},
        BadText{WithSteps({R"({"drive": 1, "seconds": 1})"}), "\"drive\" must be an object"},
        BadText{WithSteps({R"({"drive": {}, "seconds": 0})"}),
                "\"seconds\" must be a positive number, got 0"},
        BadText{WithSteps({R"({"fly": {"lift": 1.5}, "seconds": 1})"}),
                "step 1 (fly): \"lift\" must be a number from -1 to 1, got 1.5"},
        BadText{WithSteps({R"({"fly": {"throttle": 1}, "seconds": 1})"}),
                "unknown key \"throttle\" in \"fly\""},
        BadText{WithSteps({R"({"autopilot": false, "timeout": 5})"}),
                "step 1 (autopilot): \"autopilot\" must be true, got false"},
        BadText{WithSteps({R"({"autopilot": true})"}), "step 1 (autopilot): needs \"timeout\""},
        BadText{WithSteps({R"({"ads": {"fill": true, "latency": 1}})"}),
                "step 1 (ads): \"ads\" needs \"reward\""},
        BadText{WithSteps({R"({"expect": {"has.X": 1}})"}),
                "step 1 (expect): \"has.X\" must be true or false, got 1"},
        BadText{WithSteps({R"({"expect": {"log": 5}})"}), "\"log\" must be a text, got 5"},
        BadText{WithSteps({R"({"expect": {"nolog": null}})"}), "\"nolog\" must be a text"},
        BadText{WithSteps({R"({"expect": {"scene": 1}})"}), "\"scene\" must be a text"},
        BadText{WithSteps({R"({"expect": {"journal": "x"}})"}),
                "\"journal\" must be an object of the members to find, got \"x\""},
        BadText{WithSteps({R"({"expect": {"journal": {}}})"}), "\"journal\" must be an object"},
        BadText{WithSteps({R"({"expect": {"pref.A": true}})"}),
                "\"pref.A\" must be an integer, a text or null (absent), got true"},
        BadText{WithSteps({R"({"expect": {"time.timeScale": "0"}})"}),
                "\"time.timeScale\" must be a number"},
        BadText{WithSteps({R"({"expect": []})"}), "\"expect\" must be an object, got []"},
        BadText{WithSteps({R"({"expect": {"pref.A": 1}, "timeout": 3})"}),
                "step 1 (expect): unknown key \"timeout\""},
        BadText{WithSteps({kOk, R"({"until": {"pref.A": 1}})"}),
                "bad.json:4: step 2 (until): needs \"timeout\""},
        BadText{WithSteps({R"({"until": {"pref.A": 1}, "timeout": 0})"}),
                "step 1 (until): \"timeout\" must be a positive number, got 0"},
        BadText{WithSteps({R"({"until": {"time.speed": 1}, "timeout": 1})"}),
                "step 1 (until): address \"time.speed\": unknown member \"speed\""}));

// A person's input: what each step asks for, as the runner will deliver it.
TEST(ScenarioParser, ReadsAPersonsInput) {
    // Covers the forms each input verb accepts: a target by address, path or point, one key or
    // several, and a pad button or axis, with and without a duration.
    Scenario sc = ScenarioParser::ParseText(
        WithSteps({R"({"tap": "NLevelSelection.nextButton"})", R"({"tap": "Canvas/Menu/Play"})",
                   R"({"tap": [640, 100.5]})", R"({"hold": "obj:Controls/Gas", "seconds": 2})",
                   R"({"drag": "Controls/Wheel", "by": [-40, 10], "seconds": 0.5})",
                   R"({"key": "Escape"})", R"({"key": ["Up", "Left Shift"], "seconds": 1.5})",
                   R"({"pad": {"button": "start"}})",
                   R"({"pad": {"axis": "righttrigger", "value": 1}, "seconds": 3})",
                   R"({"pad": {"axis": "leftx", "value": -0.5}})",
                   R"({"screenshot": "menu.png"})"}),
        "input.json");
    // ASSERT, because the checks below go by position.
    ASSERT_EQ(sc.steps.size(), 11u);
    const auto& s = sc.steps;
    EXPECT_EQ(s[0].kind, Kind::Tap);
    // object and point exclude each other, so a test of one is paired with a test that the other
    // is unset where both matter.
    ASSERT_TRUE(s[0].pointer.object);
    // A dotted name without a slash is read as a type and its field, unlike the path in the next
    // step.
    EXPECT_EQ(s[0].pointer.object->ToString(), "NLevelSelection.nextButton");
    EXPECT_FALSE(s[0].pointer.point);
    ASSERT_TRUE(s[1].pointer.object);
    EXPECT_EQ(s[1].pointer.object->root, AddressRoot::Object) << "a path is an object's";
    EXPECT_EQ(s[1].pointer.object->path, (std::vector<std::string>{"Canvas", "Menu", "Play"}));
    ASSERT_TRUE(s[2].pointer.point);
    // Screen points may have fractions.
    EXPECT_EQ(*s[2].pointer.point, (std::array<double, 2>{640, 100.5}));
    EXPECT_EQ(s[3].kind, Kind::Hold);
    EXPECT_EQ(s[3].seconds, 2);
    EXPECT_EQ(s[4].kind, Kind::Drag);
    // The offset may be negative, here 40 to the left.
    EXPECT_EQ(s[4].by, (std::array<double, 2>{-40, 10}));
    EXPECT_EQ(s[4].seconds, 0.5);
    // Key names are stored in lower case, and a single name becomes a list of one.
    EXPECT_EQ(s[5].keys, (std::vector<std::string>{"escape"}));
    EXPECT_EQ(s[5].seconds, 0) << "a press and release";
    // A name of two words stays one key.
    EXPECT_EQ(s[6].keys, (std::vector<std::string>{"up", "left shift"}));
    EXPECT_EQ(s[6].seconds, 1.5);
    EXPECT_EQ(s[7].pad.button, 6) << "SDL's index of start";
    // -1 marks the axis as unused when the step names a button.
    EXPECT_EQ(s[7].pad.axis, -1);
    EXPECT_EQ(s[8].pad.axis, 5) << "SDL's index of righttrigger";
    EXPECT_EQ(s[8].pad.value, 1);
    EXPECT_EQ(s[8].seconds, 3);
    // A stick axis goes below 0, which the table below refuses for a trigger.
    EXPECT_EQ(s[9].pad.value, -0.5);
    EXPECT_EQ(s[10].kind, Kind::Screenshot);
    EXPECT_EQ(s[10].file, "menu.png");
}

// Rows for the limits of the input verbs. tap accepts a point but hold does not, and tap takes no
// duration. "Up" and "up" count as the same key, since names are compared after lowering their
// case. "joystick button 6" is refused as a key, because pad buttons have a verb of their own.
// Triggers run from 0 to 1, so -1 is refused for lefttrigger, while sticks run from -1 to 1, so 2
// is refused for lefty. A value belongs to an axis and is refused next to a button.
INSTANTIATE_TEST_SUITE_P(
    InputSteps, ScenarioReject,
    ::testing::Values(
        BadText{WithSteps({R"({"tap": 5})"}),
                "step 1 (tap): \"tap\" must be an object address or [x, y], got 5"},
        BadText{WithSteps({R"({"tap": [1, 2, 3]})"}), "\"tap\" must be [x, y], got [1,2,3]"},
        BadText{WithSteps({R"({"tap": "pref.Coins"})"}),
                "\"tap\" must name an object (obj:Path, Type.field...), got \"pref.Coins\""},
        BadText{WithSteps({R"({"tap": "Canvas//Play"})"}), "empty object name"},
        BadText{WithSteps({R"({"tap": "Canvas/Play", "seconds": 1})"}),
                "step 1 (tap): unknown key \"seconds\" (this verb takes nothing else)"},
        BadText{WithSteps({R"({"hold": [1, 2], "seconds": 1})"}),
                "step 1 (hold): \"hold\" must be an object address, got [1,2]"},
        BadText{WithSteps({R"({"hold": "obj:A/Gas"})"}), "step 1 (hold): needs \"seconds\""},
        BadText{WithSteps({R"({"drag": "obj:A/Wheel", "seconds": 1})"}),
                "step 1 (drag): needs \"by\""},
        BadText{WithSteps({R"({"drag": "obj:A/Wheel", "by": [1], "seconds": 1})"}),
                "\"by\" must be [x, y], got [1]"},
        BadText{WithSteps({R"({"key": "escape key"})"}),
                "step 1 (key): unknown key \"escape key\" (SDL's names: Escape, Return"},
        BadText{WithSteps({R"({"key": "joystick button 6"})"}), "unknown key \"joystick button"},
        BadText{WithSteps({R"({"key": []})"}), "\"key\" must be a key name or a non-empty list"},
        BadText{WithSteps({R"({"key": ["Up", "up"]})"}), "key \"up\" is named twice"},
        BadText{WithSteps({R"({"key": "Up", "seconds": 0})"}),
                "\"seconds\" must be a positive number, got 0"},
        BadText{WithSteps({R"({"pad": {}})"}), "step 1 (pad): \"pad\" must not be empty"},
        BadText{WithSteps({R"({"pad": {"button": "start", "axis": "leftx"}})"}),
                "\"pad\" takes either \"button\" or \"axis\""},
        BadText{WithSteps({R"({"pad": {"button": "select"}})"}),
                "unknown controller button \"select\" (SDL's names: a, b, x, y, back"},
        BadText{WithSteps({R"({"pad": {"button": "a", "value": 1}})"}),
                "\"value\" goes with \"axis\", not \"button\""},
        BadText{WithSteps({R"({"pad": {"axis": "triggerright", "value": 1}})"}),
                "unknown controller axis \"triggerright\" (SDL's names: leftx, lefty"},
        BadText{WithSteps({R"({"pad": {"axis": "leftx"}})"}), "\"axis\" needs \"value\""},
        BadText{WithSteps({R"({"pad": {"axis": "lefttrigger", "value": -1}})"}),
                "\"value\" must be a number from 0 to 1, got -1"},
        BadText{WithSteps({R"({"pad": {"axis": "lefty", "value": 2}})"}),
                "\"value\" must be a number from -1 to 1, got 2"},
        BadText{WithSteps({R"({"pad": {"button": "a", "hold": 1}})"}),
                "unknown key \"hold\" in \"pad\" (known: button, axis, value)"},
        BadText{WithSteps({R"({"screenshot": ""})"}),
                "step 1 (screenshot): \"screenshot\" must be a non-empty text"}));

}  // namespace
}  // namespace quill
