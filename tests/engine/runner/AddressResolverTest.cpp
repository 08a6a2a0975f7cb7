/*
 * Checks the text addresses by which a scenario reaches game state, such as
 * "ScenarioProbe.offset.z" or "pref.Coins". Address::Parse turns the text into an address, which a
 * resolver then reads, writes or compares with an expected JSON value in a small scene. Tables of
 * cases drive most tests, and a failure is a ScenarioFailure whose status separates a bad scenario
 * from something missing at run time. The world, the preferences and the hooks are global, so the
 * fixture clears them before each test and again afterwards. The address checker is tested without
 * a scene, since it judges an address before the run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "engine/core/Time.h"
#include "engine/runner/AddressChecker.h"
#include "engine/runner/AddressResolver.h"
#include "engine/runner/ScenarioFailure.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/runner/ScenarioProbe.h"
#include "engine/runner/ScenarioValues.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"

namespace quill {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Rig (1,2,3) with probe "a"; its inactive child Arm (0,1,0) with probe "b"; Other with probe
// "c"; Keeper, created first but moved to the surviving set, with probe "d". "a" points at Arm
// and at "c".
class AddressResolverTest : public ::testing::Test {
protected:
    // Order matters: the hooks are saved before they are blanked, and the world is emptied before
    // objects are made, because the indexes in the tables count the probes in the scene.
    void SetUp() override {
        World::Get().Reset();
        PlayerPrefs::DeleteAll();
        savedHooks_ = ScenarioHooks::Get();
        // The runner on its own: no game, kit or service has filled a slot.
        ScenarioHooks::Get() = ScenarioHooks{};
        // A static shared by the probes, so a value left by another test would show up here.
        ScenarioProbe::presses = 0;

        GameObject* keeper = GameObject::Create("Keeper");
        Probe(keeper, "d");
        DontDestroyOnLoad(keeper);
        rig_ = GameObject::Create("Rig");
        rig_->transform()->SetPosition({1, 2, 3});
        a_ = Probe(rig_, "a");
        arm_ = GameObject::Create("Arm");
        // Passing false keeps the local pose, so Arm at local (0, 1, 0) under Rig at (1, 2, 3)
        // stands at (1, 3, 3) in the world. Several expected values rest on this.
        arm_->transform()->SetParent(rig_->transform(), false);
        arm_->transform()->SetLocalPosition({0, 1, 0});
        Probe(arm_, "b");
        arm_->SetActive(false);
        other_ = GameObject::Create("Other");
        ScenarioProbe* c = Probe(other_, "c");

        a_->count = 3;
        a_->values = {4, 5, 6};
        a_->offset = {1, 2, 3};
        a_->tint = {1, 0.5f, 0, 1};
        // Busy has the number 1, between Idle (0) and Done (2). The enum cases use both names and
        // numbers.
        a_->mode = ScenarioProbe::Mode::Busy;
        a_->target = arm_;
        a_->partner = c;

        PlayerPrefs::SetInt("Coins", 12);
        PlayerPrefs::SetString("Name", "Ann");
        PlayerPrefs::SetFloat("Ratio", 0.5f);
    }
    // Restoring the hooks matters beyond tidiness: some tests install lambdas that capture their
    // own locals by reference, which must not be called once the test has ended.
    void TearDown() override {
        ScenarioHooks::Get() = savedHooks_;
        ScenarioProbe::presses = 0;
        PlayerPrefs::DeleteAll();
        World::Get().Reset();
    }

    static ScenarioProbe* Probe(GameObject* go, const std::string& label) {
        auto* p = go->AddComponent<ScenarioProbe>();
        p->label = label;
        return p;
    }

    json Read(const std::string& address) const { return resolver_.Read(Address::Parse(address)); }
    // The status a failing read or write throws, or nullopt when it works.
    std::optional<int> ReadStatus(const std::string& address, std::string* message) const {
        try {
            Read(address);
        } catch (const ScenarioFailure& f) {
            *message = f.what();
            return f.status();
        }
        return std::nullopt;
    }

    // The resolver works on this log through a pointer, so the log is declared first and destroyed
    // last.
    std::deque<std::string> log_{"first line", "Video Ad dONE"};
    AddressResolver resolver_{&log_};
    ScenarioHooks savedHooks_;
    GameObject *rig_ = nullptr, *arm_ = nullptr, *other_ = nullptr;
    ScenarioProbe* a_ = nullptr;
};

struct ReadCase {
    std::string address;
    json expected;
    // GoogleTest finds this by argument-dependent lookup and shows the address as the case's
    // parameter in its output.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.address; }
};

class AddressReads : public AddressResolverTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(AddressReads, ReadWhatTheSceneHolds) {
    const ReadCase& c = GetParam();
    // The value is compared twice, once as read and once through Holds, so that reading and
    // checking an address cannot disagree.
    json got = Read(c.address);
    std::string why;
    EXPECT_TRUE(ScenarioValuesEqual(c.expected, got, &why)) << why;
    EXPECT_TRUE(resolver_.Holds(Address::Parse(c.address), c.expected, &why)) << why;
}

// An address without an index means the first match, so "ScenarioProbe" is the probe on Rig. A
// null reference and an absent preference both read as JSON null, and "has." tells whether a
// preference exists. "target.position" is Arm's world position, (1, 3, 3), although Arm is
// inactive.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressReads,
    ::testing::Values(
        // Scene order: the active scene depth first, inactive objects included, then survivors.
        ReadCase{"ScenarioProbe.label", "a"}, ReadCase{"ScenarioProbe[1].label", "b"},
        ReadCase{"ScenarioProbe[2].label", "c"}, ReadCase{"ScenarioProbe[3].label", "d"},
        // Fields, parts of values, enums by name and number.
        ReadCase{"ScenarioProbe.count", 3}, ReadCase{"ScenarioProbe.values", {4, 5, 6}},
        ReadCase{"ScenarioProbe.values[1]", 5}, ReadCase{"ScenarioProbe.offset.z", 3},
        ReadCase{"ScenarioProbe.tint", {1, 0.5, 0, 1}}, ReadCase{"ScenarioProbe.tint.g", 0.5},
        ReadCase{"ScenarioProbe.mode", "Busy"}, ReadCase{"ScenarioProbe.presses", 0},
        ReadCase{"ScenarioProbe.doubled", 6}, ReadCase{"ScenarioProbe.enabled", true},
        // References: the name, then on through the object or the component.
        ReadCase{"ScenarioProbe.target", "Arm"}, ReadCase{"ScenarioProbe.target.activeSelf", false},
        ReadCase{"ScenarioProbe.target.position", {1, 3, 3}},
        ReadCase{"ScenarioProbe.target:ScenarioProbe.label", "b"},
        ReadCase{"ScenarioProbe.partner", "Other"}, ReadCase{"ScenarioProbe.partner.label", "c"},
        ReadCase{"ScenarioProbe.partner.partner", nullptr},
        // Object and transform properties on components and objects.
        ReadCase{"ScenarioProbe", "Rig"}, ReadCase{"ScenarioProbe.name", "Rig"},
        ReadCase{"ScenarioProbe.position", {1, 2, 3}}, ReadCase{"ScenarioProbe.position.y", 2},
        ReadCase{"ScenarioProbe:Transform.localScale", {1, 1, 1}},
        ReadCase{"Transform.position", {1, 2, 3}}, ReadCase{"obj:Rig.activeInHierarchy", true},
        ReadCase{"obj:Rig/Arm.activeSelf", false}, ReadCase{"obj:Rig/Arm.activeInHierarchy", false},
        ReadCase{"obj:Rig/Arm.localPosition", {0, 1, 0}}, ReadCase{"obj:Rig/Arm.tag", "Untagged"},
        ReadCase{"obj:Rig/Arm:ScenarioProbe.label", "b"}, ReadCase{"obj:Keeper.label", "d"},
        ReadCase{"obj:Other", "Other"},
        // The store and the clock.
        ReadCase{"pref.Coins", 12}, ReadCase{"pref.Name", "Ann"}, ReadCase{"pref.Ratio", 0.5},
        ReadCase{"pref.Absent", nullptr}, ReadCase{"has.Coins", true},
        ReadCase{"has.Absent", false}, ReadCase{"time.timeScale", 1}, ReadCase{"time.time", 0}));

TEST_F(AddressResolverTest, EnumsCompareByNameOrNumber) {
    std::string why;
    // The number matches although a plain read gives the name. The mismatch text below uses names
    // on both sides.
    EXPECT_TRUE(resolver_.Holds(Address::Parse("ScenarioProbe.mode"), 1, &why)) << why;
    EXPECT_FALSE(resolver_.Holds(Address::Parse("ScenarioProbe.mode"), "Idle", &why));
    EXPECT_EQ(why, "expected \"Idle\", got \"Busy\"");
}

TEST_F(AddressResolverTest, LogAndNologLookForAWholeLine) {
    struct Case {
        const char* address;
        json value;
        bool holds;
    };
    // "Video Ad" is just the start of a logged line, so "log" does not find it and "nolog" holds.
    // "first line" is a whole line, so "nolog" fails on it.
    for (const Case& c : {Case{"log", "Video Ad dONE", true}, Case{"log", "Video Ad", false},
                          Case{"nolog", "Video Ad", true}, Case{"nolog", "first line", false}}) {
        std::string why;
        EXPECT_EQ(resolver_.Holds(Address::Parse(c.address), c.value, &why), c.holds)
            << c.address << " " << c.value;
        // A failed check must quote the value it looked for. dump() gives it with its JSON quotes.
        if (!c.holds) {
            EXPECT_THAT(why, HasSubstr(c.value.dump()));
        }
    }
}

TEST_F(AddressResolverTest, MismatchSaysWhatWasExpectedAndWhatWasThere) {
    std::string why;
    EXPECT_FALSE(resolver_.Holds(Address::Parse("ScenarioProbe.count"), 4, &why));
    EXPECT_EQ(why, "expected 4, got 3");
}

struct FailCase {
    std::string address;
    int status;
    std::string message;
    friend void PrintTo(const FailCase& c, std::ostream* os) { *os << c.address; }
};

class AddressFailures : public AddressResolverTest,
                        public ::testing::WithParamInterface<FailCase> {};

TEST_P(AddressFailures, SayWhyAndWhetherTheScenarioIsBad) {
    const FailCase& c = GetParam();
    std::string message;
    auto status = ReadStatus(c.address, &message);
    // The read in the message runs only if this assertion fails, to show what came back. The
    // assertion also guards the dereference below.
    ASSERT_TRUE(status.has_value()) << "read " << Read(c.address);
    EXPECT_EQ(*status, c.status);
    EXPECT_THAT(message, HasSubstr(c.message));
}

// Bad input means that the address cannot be right in any scene, such as an unknown type or field.
// Failed means that this scene lacks the thing: with 4 probes the last index is 3, so [4] is
// missing. "obj:Other.nothing" is also Failed, because which components an object has is known
// only at run time, while "obj:Other:Transform.nothing" names the type and is bad input. The last
// three fail because their hooks are empty.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressFailures,
    ::testing::Values(
        FailCase{"Nope.label", kExitBadInput, "unknown type 'Nope'"},
        FailCase{"ScenarioProbe.nope", kExitBadInput, "ScenarioProbe has no field 'nope'"},
        FailCase{"ScenarioProbe.values.x", kExitBadInput, "is a list; it takes [i]"},
        FailCase{"ScenarioProbe.count.x", kExitBadInput, "ScenarioProbe.count is a int"},
        FailCase{"ScenarioProbe.offset.w", kExitBadInput, "it has no .w"},
        FailCase{"obj:Rig:Nope.label", kExitBadInput, "unknown type 'Nope'"},
        FailCase{"ScenarioProbe[4].label", kExitFailed,
                 "no ScenarioProbe[4] in the scene (4 there)"},
        FailCase{"obj:Rig/Missing.name", kExitFailed, "no object 'Rig/Missing'"},
        FailCase{"ScenarioProbe.partner.partner.label", kExitFailed,
                 "ScenarioProbe.partner.partner is none"},
        FailCase{"ScenarioProbe.values[7]", kExitFailed, "has 3 items, no [7]"},
        FailCase{"obj:Other:Transform.nothing", kExitBadInput, "Transform has no field"},
        FailCase{"obj:Other.nothing", kExitFailed, "'Other' has no component with a field"},
        FailCase{"player.position", kExitFailed, "the player lookup is not built yet"},
        FailCase{"session.missionNumber", kExitFailed, "the session record is not built yet"},
        FailCase{"journal", kExitFailed, "the service journal is not built yet"}));

// The address read back may differ from the one written, so that a write can be seen by another
// route, for example through the object's path.
struct WriteCase {
    std::string address;
    json value;
    std::string readBack;
    json expected;
    friend void PrintTo(const WriteCase& c, std::ostream* os) {
        *os << c.address << " = " << c.value.dump();
    }
};

class AddressWrites : public AddressResolverTest,
                      public ::testing::WithParamInterface<WriteCase> {};

TEST_P(AddressWrites, LandWhereTheyReadBack) {
    const WriteCase& c = GetParam();
    // A refused write throws, which fails the test without a further check.
    resolver_.Write(Address::Parse(c.address), c.value);
    std::string why;
    EXPECT_TRUE(resolver_.Holds(Address::Parse(c.readBack), c.expected, &why)) << why;
}

// Writing one part keeps the others: offset (1, 2, 3) with x = 7 becomes (7, 2, 3). Moving Rig to
// (4, 5, 6) carries Arm to (4, 6, 6), and a local y of 2 puts Arm at (1, 4, 3). An object path
// written to a component reference picks the matching component on that object. Null clears a
// reference and removes a preference. "presses" is static, so writing it through the first probe
// changes what the fourth one reads.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressWrites,
    ::testing::Values(
        WriteCase{"ScenarioProbe.count", 9, "ScenarioProbe.count", 9},
        WriteCase{"ScenarioProbe[2].label", "see", "obj:Other.label", "see"},
        WriteCase{"ScenarioProbe.values[0]", 40, "ScenarioProbe.values", {40, 5, 6}},
        WriteCase{"ScenarioProbe.values", json::array(), "ScenarioProbe.values", json::array()},
        WriteCase{"ScenarioProbe.offset.x", 7, "ScenarioProbe.offset", {7, 2, 3}},
        WriteCase{"ScenarioProbe.tint", "#0000ff", "ScenarioProbe.tint", {0, 0, 1, 1}},
        WriteCase{"ScenarioProbe.tint.a", 0.25, "ScenarioProbe.tint", {1, 0.5, 0, 0.25}},
        WriteCase{"ScenarioProbe.mode", "Done", "ScenarioProbe.mode", 2},
        WriteCase{"ScenarioProbe.mode", 0, "ScenarioProbe.mode", "Idle"},
        WriteCase{"ScenarioProbe.target", "Other", "ScenarioProbe.target", "Other"},
        WriteCase{"ScenarioProbe.target", nullptr, "ScenarioProbe.target", nullptr},
        WriteCase{"ScenarioProbe.partner", "Rig/Arm", "ScenarioProbe.partner.label", "b"},
        WriteCase{"ScenarioProbe.partner", "obj:Keeper", "ScenarioProbe.partner.label", "d"},
        WriteCase{"ScenarioProbe.presses", 2, "ScenarioProbe[3].presses", 2},
        WriteCase{"ScenarioProbe.enabled", false, "ScenarioProbe.enabled", false},
        WriteCase{"ScenarioProbe.position", {4, 5, 6}, "obj:Rig/Arm.position", {4, 6, 6}},
        WriteCase{"ScenarioProbe.target.localPosition.y", 2, "obj:Rig/Arm.position", {1, 4, 3}},
        WriteCase{"obj:Rig/Arm.activeSelf", true, "obj:Rig/Arm.activeInHierarchy", true},
        WriteCase{"obj:Rig.activeSelf", false, "ScenarioProbe.activeInHierarchy", false},
        WriteCase{"obj:Other.name", "Renamed", "ScenarioProbe.partner", "Renamed"},
        WriteCase{"pref.Coins", "now a text", "pref.Coins", "now a text"},
        WriteCase{"pref.Coins", nullptr, "has.Coins", false},
        WriteCase{"time.timeScale", 0.25, "time.timeScale", 0.25}));

struct BadWrite {
    std::string address;
    json value;
    int status;
    std::string message;
    friend void PrintTo(const BadWrite& c, std::ostream* os) {
        *os << c.address << " = " << c.value.dump();
    }
};

class AddressBadWrites : public AddressResolverTest,
                         public ::testing::WithParamInterface<BadWrite> {};

// The write must throw a ScenarioFailure. The status is checked as well as the text, since it
// decides whether the scenario or the run is to blame.
TEST_P(AddressBadWrites, FailWithTheirStatus) {
    const BadWrite& c = GetParam();
    try {
        resolver_.Write(Address::Parse(c.address), c.value);
        FAIL() << "no failure";
    } catch (const ScenarioFailure& f) {
        EXPECT_EQ(f.status(), c.status);
        EXPECT_THAT(f.what(), HasSubstr(c.message));
    }
}

// A bad list names the item at fault, so {1, "a"} is reported at [1]. "Missing/Path" is well
// formed but finds nothing, hence Failed, while the trailing slash in "Rig/Arm/" leaves an empty
// name and is bad input.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressBadWrites,
    ::testing::Values(
        BadWrite{"ScenarioProbe.doubled", 1, kExitBadInput, "is read-only"},
        BadWrite{"obj:Rig.activeInHierarchy", true, kExitBadInput, "is read-only"},
        BadWrite{"ScenarioProbe.count", "x", kExitBadInput, "does not fit a int field"},
        BadWrite{"ScenarioProbe.values", {1, "a"}, kExitBadInput, "ScenarioProbe.values[1]"},
        BadWrite{"ScenarioProbe.mode", "Sideways", kExitBadInput, "is none of Idle, Busy, Done"},
        BadWrite{"ScenarioProbe.onPress", json::array(), kExitBadInput, "an event cannot be set"},
        BadWrite{"ScenarioProbe", 1, kExitBadInput, "names an object"},
        BadWrite{"ScenarioProbe.target", "Missing/Path", kExitFailed, "no object 'Missing/Path'"},
        BadWrite{"ScenarioProbe.partner", "Rig/Arm/", kExitBadInput, "empty name"},
        BadWrite{"session.gameMode", "Sports", kExitFailed,
                 "the session record is not built yet"}));

TEST_F(AddressResolverTest, ObjectsAndPositionsOfAddresses) {
    // A component stands for the object it sits on, and a reference for the object it points at,
    // even an inactive one.
    EXPECT_EQ(resolver_.ObjectAt(Address::Parse("ScenarioProbe")), rig_);
    EXPECT_EQ(resolver_.ObjectAt(Address::Parse("ScenarioProbe.target")), arm_);
    EXPECT_EQ(resolver_.ObjectAt(Address::Parse("obj:Other:ScenarioProbe")), other_);
    EXPECT_EQ(resolver_.PositionAt(Address::Parse("ScenarioProbe.offset")), (Vector3{1, 2, 3}));
    // An object address gives the world position, not the local (0, 1, 0).
    EXPECT_EQ(resolver_.PositionAt(Address::Parse("obj:Rig/Arm")), (Vector3{1, 3, 3}));
    // A number is no object and a text is no position, so both calls must throw and not return a
    // default.
    EXPECT_THROW(resolver_.ObjectAt(Address::Parse("ScenarioProbe.count")), ScenarioFailure);
    EXPECT_THROW(resolver_.PositionAt(Address::Parse("ScenarioProbe.label")), ScenarioFailure);
}

TEST_F(AddressResolverTest, HooksStandInForWhatTheEngineCannotKnow) {
    // A braced list whose items are pairs starting with a string becomes a JSON object, while {1,
    // 2, 3} becomes an array.
    json session = {{"missionNumber", 8}, {"spawn", {1, 2, 3}}};
    ScenarioHooks& h = ScenarioHooks::Get();
    h.sessionGet = [&](const std::string& f) {
        // The check has to come first, because operator[] on a non-const JSON object would insert
        // a null under a missing name.
        if (!session.contains(f)) throw std::invalid_argument("GameManager has no field " + f);
        return session[f];
    };
    h.sessionSet = [&](const std::string& f, const json& v) { session[f] = v; };
    h.player = [&] { return other_; };
    h.journal = [] {
        return std::vector<json>{{{"service", "tracking"}, {"evt", "level"}, {"value", 3}}};
    };

    EXPECT_EQ(Read("session.missionNumber"), 8);
    // Parts work on JSON from a hook as well: .y is item 1 of the array, and [2] is the third
    // item.
    EXPECT_EQ(Read("session.spawn.y"), 2);
    EXPECT_EQ(Read("session.spawn[2]"), 3);
    resolver_.Write(Address::Parse("session.missionNumber"), 9);
    EXPECT_EQ(session["missionNumber"], 9);
    std::string message;
    // The hook's std::invalid_argument must arrive as a ScenarioFailure for bad input with its
    // text kept.
    EXPECT_EQ(ReadStatus("session.money", &message), kExitBadInput);
    EXPECT_THAT(message, HasSubstr("GameManager has no field money"));

    EXPECT_EQ(Read("player"), "Other");
    EXPECT_EQ(Read("player:ScenarioProbe.label"), "c");
    EXPECT_EQ(resolver_.ObjectAt(Address::Parse("player")), other_);

    std::string why;
    // An entry matches when it has the given fields with these values. The entry's further "evt"
    // field does not matter.
    EXPECT_TRUE(
        resolver_.Holds(Address::Parse("journal"), {{"service", "tracking"}, {"value", 3}}, &why))
        << why;
    EXPECT_FALSE(resolver_.Holds(Address::Parse("journal"), {{"evt", "ad"}}, &why));
    // The message gives the number of entries searched, which tells an empty journal from one
    // without a match.
    EXPECT_THAT(why, HasSubstr("none among 1 entries"));
}

TEST_F(AddressResolverTest, ListenerVolumeGoesThroughTheHookUntilTheAudioTypeExists) {
    // With a registered AudioListener the address need not go through the hooks, so the
    // expectations below would not apply.
    if (TypeRegistry::Find("AudioListener")) GTEST_SKIP() << "AudioListener is registered";
    std::string message;
    EXPECT_EQ(ReadStatus("audio.volume", &message), kExitFailed);
    EXPECT_THAT(message, HasSubstr("the listener volume is not built yet"));
    float volume = 0.5f;
    ScenarioHooks::Get().audioVolumeGet = [&] { return volume; };
    ScenarioHooks::Get().audioVolumeSet = [&](float v) { volume = v; };
    resolver_.Write(Address::Parse("audio.volume"), 0.25);
    // 0.25 is exact in binary, so passing through the hook's float loses nothing and the
    // comparison can be exact.
    EXPECT_EQ(Read("audio.volume"), 0.25);
}

struct CheckCase {
    std::string address;
    AddressChecker::Use use;
    json value;         // writes
    std::string error;  // empty: passes
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.address; }
};

// No fixture and no scene: the checker works from the registered types and the address alone.
class AddressChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AddressChecks, FindBadAddressesBeforeTheRun) {
    const CheckCase& c = GetParam();
    // The value is handed over for writes alone. For the other uses the checker gets a null
    // pointer.
    const json* value = c.use == AddressChecker::Use::Write ? &c.value : nullptr;
    if (c.error.empty()) {
        EXPECT_NO_THROW(AddressChecker::Check(Address::Parse(c.address), c.use, value));
        return;
    }
    try {
        AddressChecker::Check(Address::Parse(c.address), c.use, value);
        FAIL() << "passed";
    } catch (const ScenarioFailure& f) {
        // Whatever is found before the run must count as a bad scenario, not as a failed one.
        EXPECT_TRUE(f.bad());
        EXPECT_THAT(f.what(), HasSubstr(c.error));
    }
}

using Use = AddressChecker::Use;
// What depends on the scene or on a hook passes here: "obj:Anything.whatever" may exist once the
// scenario runs, and so may a session field. Where a type is known the check goes on through it,
// so "partner.nope" is refused by the type of the reference without any object, and so is an
// unknown type named after an object path. For writes the value must fit as well: "Busy" suits the
// enum, but 5 is no object reference.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressChecks,
    ::testing::Values(
        CheckCase{"ScenarioProbe.target.position.x", Use::Read, {}, ""},
        CheckCase{"ScenarioProbe.partner.values[0]", Use::Read, {}, ""},
        CheckCase{"ScenarioProbe.partner:Transform.eulerAngles", Use::Read, {}, ""},
        CheckCase{"obj:Anything.whatever", Use::Read, {}, ""},
        CheckCase{"player.position", Use::Position, {}, ""},
        CheckCase{"session.anything", Use::Write, 3, ""},
        CheckCase{"ScenarioProbe.mode", Use::Write, "Busy", ""},
        CheckCase{"ScenarioProbe.target", Use::Object, {}, ""},
        CheckCase{"ScenarioProbe.offset", Use::Position, {}, ""},
        CheckCase{"Nope.x", Use::Read, {}, "unknown type 'Nope'"},
        CheckCase{"ScenarioProbe.nope", Use::Read, {}, "ScenarioProbe has no field 'nope'"},
        CheckCase{"ScenarioProbe.partner.nope", Use::Read, {}, "ScenarioProbe has no field"},
        CheckCase{"ScenarioProbe.values.x", Use::Read, {}, "it takes [i]"},
        CheckCase{"ScenarioProbe.label.x", Use::Read, {}, "is a text; it has no .x"},
        CheckCase{"obj:A:Nope.y", Use::Read, {}, "unknown type 'Nope'"},
        CheckCase{"ScenarioProbe.doubled", Use::Write, 2, "is read-only"},
        CheckCase{"ScenarioProbe.activeInHierarchy", Use::Write, true, "is read-only"},
        CheckCase{"ScenarioProbe.count", Use::Write, "x", "does not fit a int field"},
        CheckCase{"ScenarioProbe.target", Use::Write, 5, "does not fit a object reference"},
        CheckCase{"obj:A", Use::Write, 5, "names an object"},
        CheckCase{"ScenarioProbe.count", Use::Object, {}, "not an object"},
        CheckCase{"ScenarioProbe.label", Use::Position, {}, "not a position"}));

}  // namespace
}  // namespace quill
