/*
 * Checks how address text becomes a structured Address and turns back into text. Two tables drive
 * the parser: one pairs accepted text with the expected fields, the other pairs refused text with
 * part of the error message. The helpers build expected values by hand, without the parser, so a
 * parsing mistake can't hide on both sides of a comparison. Two plain tests at the end cover
 * splitting an object path and asking whether an address can name an object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runner/Address.h"
#include "engine/runner/AddressError.h"

namespace quill {
namespace {

using Seg = AddressSegment;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Builds an expected Address field by field. The index belongs to the root type: in
// NLevelSelection[2].levels[13] the 2 goes into index, while 13 becomes a segment. Session
// differs, since spawns[2] keeps its 2 as a segment.
Address Make(AddressRoot root, std::string name = {}, std::vector<Seg> segments = {},
             std::optional<int> index = {}, std::vector<std::string> path = {}) {
    Address a;
    a.root = root;
    a.name = std::move(name);
    a.segments = std::move(segments);
    a.index = index;
    a.path = std::move(path);
    return a;
}

// An object address holds its names twice, joined as the name and separate as the path: {"Root",
// "Truck"} gives the name Root/Truck. The join has to run before path is moved away in the return.
Address Obj(std::vector<std::string> path, std::vector<Seg> segments = {}) {
    std::string name;
    for (const auto& p : path) name += (name.empty() ? "" : "/") + p;
    return Make(AddressRoot::Object, name, std::move(segments), {}, std::move(path));
}

// The text is both the input and the exact output wanted from ToString, so a case has to use the
// printer's own spelling.
struct GoodCase {
    std::string text;
    Address expected;
    // GoogleTest finds this friend by argument-dependent lookup and shows the address text for a
    // failing case instead of the raw bytes.
    friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.text; }
};

class AddressParse : public ::testing::TestWithParam<GoodCase> {};

// Both checks are needed. Comparing only text would miss a part stored in the wrong field that
// still prints the same, and comparing only structure would leave ToString untested.
TEST_P(AddressParse, GivesStructureAndPrintsBack) {
    const GoodCase& c = GetParam();
    Address a = Address::Parse(c.text);
    EXPECT_EQ(a, c.expected) << "parsed back as " << a.ToString();
    EXPECT_EQ(a.ToString(), c.text);
}

// The leading word picks the root, and the root decides how the rest is read. Pref and has take it
// as one key, so pref.Level 3.Stars has no segments; time and audio take one member as the name;
// player leaves the name empty and puts position and y in segments. Reserved words match by case
// too, which is why Time.timeScale is a type with a field.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressParse,
    ::testing::Values(
        GoodCase{"pref.PlayerEarning", Make(AddressRoot::Pref, "PlayerEarning")},
        // Store keys are taken verbatim, dots and spaces included.
        GoodCase{"pref.Level 3.Stars", Make(AddressRoot::Pref, "Level 3.Stars")},
        GoodCase{"has.FirstTime", Make(AddressRoot::Has, "FirstTime")},
        GoodCase{"session.isChallengeMode", Make(AddressRoot::Session, "isChallengeMode")},
        GoodCase{"session.spawns[2].x",
                 Make(AddressRoot::Session, "spawns", {Seg::Index(2), Seg::Field("x")})},
        GoodCase{"scene", Make(AddressRoot::Scene)}, GoodCase{"log", Make(AddressRoot::Log)},
        GoodCase{"nolog", Make(AddressRoot::NoLog)},
        GoodCase{"journal", Make(AddressRoot::Journal)}, GoodCase{"quit", Make(AddressRoot::Quit)},
        GoodCase{"time.timeScale", Make(AddressRoot::Time, "timeScale")},
        GoodCase{"time.time", Make(AddressRoot::Time, "time")},
        GoodCase{"audio.volume", Make(AddressRoot::Audio, "volume")},
        GoodCase{"player", Make(AddressRoot::Player)},
        GoodCase{"player.position.y",
                 Make(AddressRoot::Player, "", {Seg::Field("position"), Seg::Field("y")})},
        GoodCase{
            "player:Rigidbody.velocity",
            Make(AddressRoot::Player, "", {Seg::Component("Rigidbody"), Seg::Field("velocity")})},
        GoodCase{"NMainMenu", Make(AddressRoot::Type, "NMainMenu")},
        GoodCase{
            "NMainMenu.earningText.text",
            Make(AddressRoot::Type, "NMainMenu", {Seg::Field("earningText"), Seg::Field("text")})},
        GoodCase{"NLevelSelection[2].levels[13].interactable",
                 Make(AddressRoot::Type, "NLevelSelection",
                      {Seg::Field("levels"), Seg::Index(13), Seg::Field("interactable")}, 2)},
        GoodCase{"NGameController.player:Rigidbody.velocity",
                 Make(AddressRoot::Type, "NGameController",
                      {Seg::Field("player"), Seg::Component("Rigidbody"), Seg::Field("velocity")})},
        GoodCase{"Grid_2.cells[0][1].name",
                 Make(AddressRoot::Type, "Grid_2",
                      {Seg::Field("cells"), Seg::Index(0), Seg::Index(1), Seg::Field("name")})},
        // Reserved words only count whole: these are type names.
        GoodCase{"scenery.x", Make(AddressRoot::Type, "scenery", {Seg::Field("x")})},
        GoodCase{"players", Make(AddressRoot::Type, "players")},
        GoodCase{"Time.timeScale", Make(AddressRoot::Type, "Time", {Seg::Field("timeScale")})},
        GoodCase{"obj:Truck", Obj({"Truck"})},
        GoodCase{"obj:Canvas/Main Menu/Play(Clone).activeSelf",
                 Obj({"Canvas", "Main Menu", "Play(Clone)"}, {Seg::Field("activeSelf")})},
        GoodCase{"obj:Canvas/Main Menu:Text.text",
                 Obj({"Canvas", "Main Menu"}, {Seg::Component("Text"), Seg::Field("text")})},
        // A dot only ends the path after the last '/'.
        GoodCase{"obj:v1.2 Props/Crate [3].name",
                 Obj({"v1.2 Props", "Crate [3]"}, {Seg::Field("name")})},
        GoodCase{"obj:Root/Truck.position.x",
                 Obj({"Root", "Truck"}, {Seg::Field("position"), Seg::Field("x")})},
        GoodCase{"obj:HUD:Image.fillAmount",
                 Obj({"HUD"}, {Seg::Component("Image"), Seg::Field("fillAmount")})}));

struct BadCase {
    std::string text;
    std::string fragment;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.text; }
};

class AddressReject : public ::testing::TestWithParam<BadCase> {};

// An exception other than AddressError isn't caught here, so GoogleTest reports it as a failure
// too.
TEST_P(AddressReject, NamesAddressAndPlace) {
    const BadCase& c = GetParam();
    try {
        Address a = Address::Parse(c.text);
        FAIL() << "accepted as " << a.ToString();
    } catch (const AddressError& e) {
        EXPECT_THAT(e.what(), StartsWith("address \"" + c.text + "\": "));
        EXPECT_THAT(e.what(), HasSubstr(c.fragment));
    }
}

// Columns count from 1 and point at the offending character: in session.1x the dot is column 8 and
// the 1 is column 9. Running out of text is reported as "at the end", except for an empty object
// name, which keeps a column: obj:Canvas/ is 11 characters long and reports 12. An oversized index
// is reported at its first digit, so NMainMenu[99999999999] gives 11.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressReject,
    ::testing::Values(BadCase{"", "is empty"}, BadCase{"pref", "needs a key, as in pref.Key"},
                      BadCase{"pref.", "needs a key"},
                      BadCase{"has.", "needs a key, as in has.Key"},
                      BadCase{"session", "expected '.' and a field name at the end"},
                      BadCase{"session.1x", "expected a field name at column 9, found '1'"},
                      BadCase{"9Type.x", "at column 1, found '9'"},
                      BadCase{"NMainMenu..text", "expected a field name at column 11, found '.'"},
                      BadCase{"NMainMenu.text.", "expected a field name at the end"},
                      BadCase{"NMainMenu.earning Text", "at column 18, found ' '"},
                      BadCase{"NMainMenu[x].a", "expected an index at column 11, found 'x'"},
                      BadCase{"NMainMenu[-1]", "expected an index at column 11, found '-'"},
                      BadCase{"NMainMenu[1", "expected ']' at the end"},
                      BadCase{"NMainMenu[99999999999]", "index too large at column 11"},
                      BadCase{"NMainMenu.list[]", "expected an index at column 16, found ']'"},
                      BadCase{"NGameController:", "expected a component type at the end"},
                      BadCase{"NGameController.player:Rigidbody[0]",
                              "expected '.' or ':' at column 33, found '['"},
                      BadCase{"player[0]", "expected '.' or ':' at column 7, found '['"},
                      BadCase{"scene.name", "\"scene\" takes nothing after it"},
                      BadCase{"log[0]", "\"log\" takes nothing after it"},
                      BadCase{"journal.service", "\"journal\" takes nothing after it"},
                      BadCase{"time.scale", "unknown member \"scale\" at column 6"},
                      BadCase{"time.timeScale.x", "expected the end at column 15, found '.'"},
                      BadCase{"audio.pitch", "unknown member \"pitch\""},
                      BadCase{"obj", "expected ':' and an object path at the end"},
                      BadCase{"obj.Truck",
                              "expected ':' and an object path at column 4, found '.'"},
                      BadCase{"obj:", "empty object name at column 5"},
                      BadCase{"obj:Canvas//Play", "empty object name at column 12"},
                      BadCase{"obj:Canvas/", "empty object name at column 12"},
                      BadCase{"obj:/Canvas", "empty object name at column 5"},
                      BadCase{"obj:Canvas/Play.active Self", "at column 23, found ' '"}));

// Takes the bare path, without the obj: prefix or members after it, so dots and colons are
// ordinary characters here: a.b:c stays one name, though in a full address the colon would begin a
// component.
TEST(AddressSplitObjectPath, SplitsAtSlashesOnly) {
    EXPECT_EQ(Address::SplitObjectPath("Canvas/Main Menu/Play(Clone)"),
              (std::vector<std::string>{"Canvas", "Main Menu", "Play(Clone)"}));
    EXPECT_EQ(Address::SplitObjectPath("a.b:c"), (std::vector<std::string>{"a.b:c"}));
    // An empty name is refused wherever it falls: the whole path, the start, the end or the
    // middle.
    for (const char* bad : {"", "/a", "a/", "a//b"}) {
        EXPECT_THROW(Address::SplitObjectPath(bad), AddressError) << bad;
    }
}

// No scene is loaded here, so the answer has to come from the parsed address. Player, object and
// type roots qualify, with or without segments: Truck and NGameController.player both do.
TEST(AddressCanNameObject, OnlySceneRoots) {
    for (const char* yes : {"player", "obj:Root/Truck", "NGameController.player", "Truck"}) {
        EXPECT_TRUE(Address::Parse(yes).CanNameObject()) << yes;
    }
    for (const char* no : {"pref.A", "has.A", "session.a", "scene", "time.time", "audio.volume",
                           "log", "nolog", "journal"}) {
        EXPECT_FALSE(Address::Parse(no).CanNameObject()) << no;
    }
}

}  // namespace
}  // namespace quill
