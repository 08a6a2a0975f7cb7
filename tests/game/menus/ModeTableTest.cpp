// The mode table, the levels a grid opens, which modes the keys open, and the level numbering
// the shipped menu scene wires into its level buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MenusTest.h"
#include "engine/ui/Button.h"
#include "game/session/GameModes.h"
#include "game/session/NLevelSelection.h"
#include "game/session/PrefKeys.h"
#include "game/session/SubLevels.h"

namespace quill::test {
namespace {

// Rows of the mode screen's table: button name, remembered index, session values, grid and
// global numbers.
struct ModeRow {
    const char* button;
    int index;
    // Empty for the challenge mode, which is told apart by isChallenge instead.
    const char* gameMode;
    bool isChallenge;
    int grid;
    // Both ends are included, so 0 to 8 is nine levels.
    int first, last;
};
void PrintTo(const ModeRow& r, std::ostream* os) {
    *os << r.button;
}
// Number blocks do not follow the index: Bike, index 3, holds 18 to 26, and Dog, index 2, holds 27
// to 35, so a number cannot be worked out as index times nine. Challenge starts at 0 again and
// overlaps Sports, which is why its numbers mean nothing without isChallenge.
const ModeRow kModeRows[] = {
    {"Sports", 0, "Sports", false, 0, 0, 8}, {"Limo", 1, "Limo", false, 1, 9, 17},
    {"Dog", 2, "Dog", false, 2, 27, 35},     {"Bike", 3, "Bike", false, 3, 18, 26},
    {"Challenge", 4, "", true, 4, 0, 4},
};

class ModeTable : public ::testing::TestWithParam<ModeRow> {};

TEST_P(ModeTable, NamesIndexGridAndNumbersFollowTheTable) {
    const ModeRow& row = GetParam();
    const GameModes::Mode* mode = GameModes::ByName(row.button);
    ASSERT_NE(mode, nullptr);
    // Pointers are compared, so both lookups have to return the same table entry and not merely an
    // equal one.
    EXPECT_EQ(GameModes::ByIndex(row.index), mode);
    EXPECT_EQ(mode->gameMode, row.gameMode);
    EXPECT_EQ(mode->isChallenge, row.isChallenge);
    EXPECT_EQ(mode->grid, row.grid);
    EXPECT_EQ(GameModes::LevelNumber(*mode, 0), row.first);
    // Levels count from 0 within a grid, so the last is levels - 1; for Dog that is 27 + 8 = 35.
    EXPECT_EQ(GameModes::LevelNumber(*mode, mode->levels - 1), row.last);
    // A story grid subtracts its first number, so its first level is level 0 of the grid.
    if (!row.isChallenge) {
        EXPECT_EQ(GameModes::OffsetOf(row.gameMode), row.first);
    }
}
INSTANTIATE_TEST_SUITE_P(Modes, ModeTable, ::testing::ValuesIn(kModeRows),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(ModeTableWhole, StoryLevelsNumberZeroToThirtyFiveOnceEach) {
    // insert().second is false for a repeat. With no repeats, the count and the two ends together
    // rule out gaps: 36 different numbers from 0 to 35 must be all of them.
    std::set<int> numbers;
    for (const GameModes::Mode& m : GameModes::All()) {
        // Challenge numbers restart at 0 and would clash with those of Sports.
        if (m.isChallenge) continue;
        for (int j = 0; j < m.levels; ++j)
            EXPECT_TRUE(numbers.insert(GameModes::LevelNumber(m, j)).second)
                << m.buttonName << " level " << j << " repeats a number";
    }
    EXPECT_EQ(int(numbers.size()), GameModes::kStoryMissions);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), GameModes::kStoryMissions - 1);
}

TEST(ModeTableWhole, UnknownNamesAndIndicesFindNothing) {
    // Names match exactly, so a small first letter or a trailing space finds nothing.
    for (const char* name : {"", "sports", "Truck", "Challenge "})
        EXPECT_EQ(GameModes::ByName(name), nullptr) << '"' << name << '"';
    // -1 and 5 lie just outside the table's indices 0 to 4.
    for (int index : {-1, 5, 42}) EXPECT_EQ(GameModes::ByIndex(index), nullptr) << index;
    // No name and an unknown name both subtract nothing, so a caller cannot tell them from Sports,
    // whose offset is also 0.
    EXPECT_EQ(GameModes::OffsetOf(""), 0);
    EXPECT_EQ(GameModes::OffsetOf("Truck"), 0);
}

struct OpenCase {
    const char* name;
    const char* gameMode;
    bool isChallenge;
    // Progress is kept as a global level number, so it has to be reduced by the mode's offset
    // before it counts levels of a grid.
    int stored;
    // Used only when isChallenge is set; the story rows leave it at 0.
    int challengeCount;
    // Not clamped: it can be zero or less, or more than the grid has buttons.
    int levels;
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}
// SportsAfterLevel7 is 8 - 0 + 1 = 9. LimoKeyAbsent is 0 - 9 + 1 = -8, which opens nothing.
// DogAllWon is 36 - 27 + 1 = 10, one more than its nine levels, so a caller has to bound its loop
// by the buttons too. Challenge rows take challengeCount + 1, so 4 gives 5, and the last row shows
// that the stored 8 is ignored.
const OpenCase kOpenCases[] = {
    {"FreshSports", "Sports", false, 0, 0, 1},
    {"SportsAfterLevel7", "Sports", false, 8, 0, 9},
    {"LimoKeyAbsent", "Limo", false, 0, 0, -8},
    {"LimoJustOpened", "Limo", false, 9, 0, 1},
    {"LimoAfterThreeWins", "Limo", false, 12, 0, 4},
    {"BikeJustOpened", "Bike", false, 18, 0, 1},
    {"DogDuringTheDemo", "Dog", false, 0, 0, -26},
    {"DogJustEarned", "Dog", false, 27, 0, 1},
    {"DogAllWon", "Dog", false, 36, 0, 10},
    {"FreshChallenge", "", true, 0, 0, 1},
    {"ChallengeAllUnlocked", "", true, 0, 4, 5},
    {"ChallengeIgnoresTheModeKey", "Sports", true, 8, 1, 2},
};

class GridOpens : public ::testing::TestWithParam<OpenCase> {};

TEST_P(GridOpens, StoredProgressLessOffsetPlusOne) {
    const OpenCase& c = GetParam();
    EXPECT_EQ(GameModes::LevelsToOpen(c.gameMode, c.isChallenge, c.stored, c.challengeCount),
              c.levels);
}
INSTANTIATE_TEST_SUITE_P(Cases, GridOpens, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which keys are written before the mode screen opens, and which modes it then opens.
struct KeysCase {
    const char* name;
    std::vector<const char*> keys;
    std::set<std::string> open;
};
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}
// DogDemo works the other way round from the rest: Dog is open until that key is written, and from
// then on only the Dog key opens it. Sports and Challenge are open in each row, whichever keys are
// set.
const KeysCase kKeysCases[] = {
    {"FreshInstall", {}, {"Sports", "Dog", "Challenge"}},
    {"DemoUsedUp", {"DogDemo"}, {"Sports", "Challenge"}},
    {"LimoEarned", {"DogDemo", "Limo"}, {"Sports", "Limo", "Challenge"}},
    {"BikeEarnedDemoUnused", {"Limo", "Bike"}, {"Sports", "Limo", "Dog", "Bike", "Challenge"}},
    {"DogEarned",
     {"DogDemo", "Limo", "Bike", "Dog"},
     {"Sports", "Limo", "Dog", "Bike", "Challenge"}},
};

class ModesOpenedByKeys : public MenusTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(ModesOpenedByKeys, EachModeOpensByItsOwnKey) {
    for (const char* key : GetParam().keys) PlayerPrefs::SetInt(key, 1);
    std::set<std::string> open;
    // Whole sets are compared, so a mode opened by mistake fails the test just as a missing one
    // does.
    for (const GameModes::Mode& m : GameModes::All())
        if (GameModes::IsOpen(m)) open.insert(m.buttonName);
    EXPECT_EQ(open, GetParam().open);
}
INSTANTIATE_TEST_SUITE_P(Cases, ModesOpenedByKeys, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene data behind the table: grids in table order, one button per level, each wired to
// LoadGameplay with its level's number, each with its own lock.
class SceneNumbering : public MenusTest {};

TEST_F(SceneNumbering, LevelButtonsPassTheirGlobalNumbers) {
    LoadGarage();
    auto* selection = Obj("Canvas/ModeSelection")->GetComponent<NLevelSelection>();
    ASSERT_NE(selection, nullptr);
    Transform* grids = selection->subLevelsParent->transform();
    // Fatal, because the loop picks children by mode.grid and needs one for each mode.
    ASSERT_EQ(grids->childCount(), int(GameModes::All().size()));
    for (const GameModes::Mode& mode : GameModes::All()) {
        SCOPED_TRACE(mode.buttonName);
        auto* grid = grids->GetChild(mode.grid)->gameObject()->GetComponent<SubLevels>();
        ASSERT_NE(grid, nullptr);
        // This and the next check are fatal because the loop below indexes both lists up to
        // mode.levels.
        ASSERT_EQ(int(grid->levelButtons.size()), mode.levels);
        ASSERT_EQ(grid->locks.size(), grid->levelButtons.size());
        for (int j = 0; j < mode.levels; ++j) {
            Button* button = grid->levelButtons[size_t(j)].get();
            ASSERT_NE(button, nullptr);
            ASSERT_EQ(button->onClick.calls.size(), 1u);
            // The scene stores the wiring as data, with the target as an instance id and the
            // method as a name, so renaming LoadGameplay in code means changing the scene as well.
            const PersistentCall& call = button->onClick.calls[0];
            EXPECT_EQ(call.target, selection->GetInstanceID());
            EXPECT_EQ(call.method, "LoadGameplay");
            // The number passed is global: Dog's first button passes 27, not 0.
            EXPECT_EQ(call.arg.AsNumber(), GameModes::LevelNumber(mode, j)) << "level " << j;
            // Equal list sizes would not reveal two swapped locks; the parent shows that lock j
            // sits on button j.
            EXPECT_EQ(grid->locks[size_t(j)]->transform()->parent(), button->transform());
        }
    }
}

TEST_F(SceneNumbering, ModeButtonsPassTheirNameAndIndex) {
    LoadGarage();
    auto* selection = Obj("Canvas/ModeSelection")->GetComponent<NLevelSelection>();
    ASSERT_NE(selection, nullptr);
    // The order has to follow the table's index, because the loop looks buttons up by mode.index:
    // limo 1, dog 2, bike 3, challenge 4.
    const Ref<Button>* buttons[] = {&selection->sportModeButton, &selection->limoModeButton,
                                    &selection->dogModeButton, &selection->bikeModeButton,
                                    &selection->challengeModeButton};
    for (const GameModes::Mode& mode : GameModes::All()) {
        SCOPED_TRACE(mode.buttonName);
        Button* button = buttons[mode.index]->get();
        ASSERT_NE(button, nullptr);
        // One press makes two calls, the name first as a string and then the index as a number;
        // both have to point to the same mode.
        ASSERT_EQ(button->onClick.calls.size(), 2u);
        EXPECT_EQ(button->onClick.calls[0].method, "SelectMode");
        EXPECT_EQ(button->onClick.calls[0].arg.s, mode.buttonName);
        EXPECT_EQ(button->onClick.calls[1].method, "SelectedModeIndex");
        EXPECT_EQ(button->onClick.calls[1].arg.AsNumber(), mode.index);
    }
}

// Only the first Dog level is open in the scene itself: the demo's level, which no key opens.
TEST_F(SceneNumbering, TheDemoLevelIsOpenBeforeAnyCodeRuns) {
    LoadGarage();
    for (const GameModes::Mode& mode : GameModes::All()) {
        auto* selection = Obj("Canvas/ModeSelection")->GetComponent<NLevelSelection>();
        Transform* grid = selection->subLevelsParent->transform()->GetChild(mode.grid);
        auto* levels = grid->gameObject()->GetComponent<SubLevels>();
        for (int j = 0; j < mode.levels; ++j) {
            // Even the first Sports level is shut in the scene data, so it depends on code to open
            // it.
            const bool demo = mode.buttonName == "Dog" && j == 0;
            EXPECT_EQ(levels->levelButtons[size_t(j)]->interactable(), demo)
                << mode.buttonName << " level " << j;
            // Button and lock are checked apart, since a scene edit can change one without the
            // other.
            EXPECT_EQ(levels->locks[size_t(j)]->activeSelf(), !demo)
                << mode.buttonName << " level " << j;
        }
    }
}

}  // namespace
}  // namespace quill::test
