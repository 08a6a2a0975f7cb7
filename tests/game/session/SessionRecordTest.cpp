// The session record: its creation values, Reset, and the runner's session slots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/store/PlayerPrefs.h"
#include "game/session/CoinBalance.h"
#include "game/session/GameManager.h"
#include "game/session/GameManagerFields.h"

namespace quill::test {
namespace {

using nlohmann::json;

// Describes one field of the record. Holding the values as json lets a single table cover flags,
// integers and text. The second value has to differ from the creation value, or a write that did
// nothing would pass.
struct FieldCase {
    const char* field;
    json atCreation;
    json other;  // a different value of the same kind
    bool clearedByReset;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.field;
}

// In declaration order.
const FieldCase kFields[] = {
    {"isTrailerAttach", false, true, true},
    {"isMissionDone", false, true, true},
    {"isToBusUnLock", false, true, false},
    {"isGamePlay", true, false, false},
    {"isFromMainMenu", true, false, false},
    {"mission_minutes", 0, 3, false},
    {"mission_seconds", 0, 45, false},
    {"mission_no", 0, 4, false},
    {"current_vehicle_index", 0, 2, false},
    {"unlock_vehicle_index", 0, 5, false},
    {"mission_reward", 0, 750, false},
    {"end_mission_time", "00:00", "01:23", false},
    {"isSecondPath", true, false, false},
    {"isCarTransportMission", true, false, false},
    {"totalMissions", 10, 12, false},
    {"rateUsLink", "market://details?id=com.quill.truckgame", "https://example.org/a", false},
    {"moreAppsLink", "market://search?q=pub:Quill Studio", "https://example.org/b", false},
    {"missionNumber", 0, 8, false},
    {"missionType", "", "HeliFlying", false},
    {"directlyFromMenu", true, false, false},
    {"vehicle_number", 0, 1, false},
    {"gameMode", "Bike", "Sports", false},
    {"isChallengeMode", false, true, false},
    {"challengeMissionNumber", 2, 4, false},
};

// Runs each test once per field, on a fresh record with the session slots installed.
class SessionRecord : public ::testing::TestWithParam<FieldCase> {
protected:
    void SetUp() override {
        // The hooks are global, so they are copied before the install below replaces the session
        // slots, and TearDown puts the copy back.
        saved_ = ScenarioHooks::Get();
        GameManager::Instance() = GameManager();
        GameManagerFields::InstallScenarioHooks();
    }
    void TearDown() override {
        GameManager::Instance() = GameManager();
        ScenarioHooks::Get() = saved_;
    }
    ScenarioHooks saved_;
};

TEST_P(SessionRecord, StartsWithItsCreationValue) {
    // The expected rateUsLink contains this identifier, so a different one is reported here first.
    ASSERT_EQ(Application::identifier, "com.quill.truckgame");
    EXPECT_EQ(GameManagerFields::Get(GameManager::Instance(), GetParam().field),
              GetParam().atCreation);
}

TEST_P(SessionRecord, ResetClearsOnlyTheMissionFlags) {
    GameManager& record = GameManager::Instance();
    // Sets all the fields, not just the one under test, so that a Reset touching too much shows up
    // in the case of the field it touched.
    for (const FieldCase& c : kFields) GameManagerFields::Set(record, c.field, c.other);
    record.Reset();
    const FieldCase& c = GetParam();
    // Reset is not a return to creation values. isTrailerAttach goes from true to false, but
    // isGamePlay, created true and set to false here, stays false.
    EXPECT_EQ(GameManagerFields::Get(record, c.field), c.clearedByReset ? json(false) : c.other);
}

TEST_P(SessionRecord, SlotsReadAndWriteTheInstance) {
    const FieldCase& c = GetParam();
    // Writes through the slot and reads back both directly and through the slot, so a slot bound
    // to a copy of the record would fail.
    ScenarioHooks::Get().sessionSet(c.field, c.other);
    EXPECT_EQ(GameManagerFields::Get(GameManager::Instance(), c.field), c.other);
    EXPECT_EQ(ScenarioHooks::Get().sessionGet(c.field), c.other);
}

TEST_P(SessionRecord, SlotsRefuseAValueOfAnotherKind) {
    const FieldCase& c = GetParam();
    // Text fields are given a number, while flags and integers are given text.
    const json wrong = c.atCreation.is_string() ? json(3) : json("three");
    EXPECT_THROW(ScenarioHooks::Get().sessionSet(c.field, wrong), std::invalid_argument);
    // A refused write must leave the old value in place.
    EXPECT_EQ(ScenarioHooks::Get().sessionGet(c.field), c.atCreation);
}

INSTANTIATE_TEST_SUITE_P(Fields, SessionRecord, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.field); });

TEST(SessionFields, NamesEveryFieldInDeclarationOrder) {
    // The sizes are asserted first because the loop indexes both lists. A field added to the
    // record's names therefore needs a row in kFields, at the same position.
    ASSERT_EQ(GameManagerFields::Names().size(), std::size(kFields));
    for (size_t i = 0; i < std::size(kFields); ++i)
        EXPECT_EQ(GameManagerFields::Names()[i], kFields[i].field);
}

// A write that must be refused. 4294967296 is 2^32 and would become 0 if cut to 32 bits, and
// -2147483649 is one below the smallest int. A misspelt name, a 1 for a flag and a null for text
// are refused as well.
struct BadSet {
    const char* name;
    const char* field;
    json value;
};
void PrintTo(const BadSet& c, std::ostream* os) {
    *os << c.name;
}
const BadSet kBadSets[] = {
    {"UnknownField", "missionNumbr", 1},
    {"FractionForInt", "missionNumber", 1.5},
    {"TooLargeForInt", "missionNumber", 4294967296LL},
    {"TooSmallForInt", "missionNumber", -2147483649LL},
    {"NumberForBool", "isChallengeMode", 1},
    {"NullForText", "gameMode", nullptr},
};
class SessionSlotErrors : public ::testing::TestWithParam<BadSet> {};
TEST_P(SessionSlotErrors, AreInvalidArguments) {
    GameManager& record = GameManager::Instance();
    // This suite has no fixture to reset the shared record, so the fields are compared with a copy
    // taken just before and not with their creation values.
    const GameManager before = record;
    EXPECT_THROW(GameManagerFields::Set(record, GetParam().field, GetParam().value),
                 std::invalid_argument);
    EXPECT_EQ(record.missionNumber, before.missionNumber);
    EXPECT_EQ(record.gameMode, before.gameMode);
}
INSTANTIATE_TEST_SUITE_P(Cases, SessionSlotErrors, ::testing::ValuesIn(kBadSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionFields, UnknownFieldReadIsAnInvalidArgument) {
    EXPECT_THROW(GameManagerFields::Get(GameManager::Instance(), "nothing"), std::invalid_argument);
}

// Complements the refused values above: 7.0 has no fraction and is taken as 7, and both ends of
// the int range are still accepted. A local record keeps the shared one unchanged.
TEST(SessionFields, IntegralFloatAndIntLimitsAreAccepted) {
    GameManager record;
    GameManagerFields::Set(record, "missionNumber", 7.0);
    EXPECT_EQ(record.missionNumber, 7);
    GameManagerFields::Set(record, "missionNumber", -2147483648LL);
    EXPECT_EQ(record.missionNumber, INT32_MIN);
    // The json library keeps unsigned numbers as a kind of their own, so this also covers that
    // kind.
    GameManagerFields::Set(record, "missionNumber", 2147483647ULL);
    EXPECT_EQ(record.missionNumber, INT32_MAX);
}

TEST(SessionRecordInstance, IsOneObjectForTheRun) {
    EXPECT_EQ(&GameManager::Instance(), &GameManager::Instance());
}

// A balance change and its result. The stored amount is used only when present is true; otherwise
// the key is left absent.
struct CoinCase {
    const char* name;
    bool present;
    int stored;
    int delta;
    int expected;
};
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}
// Sums stop at the int limits and do not wrap: 2147483600 + 100 is 53 over the maximum and gives
// 2147483647. A balance may go negative, as 50 - 80 gives -30. The lowest int is written as a
// subtraction because 2147483648 alone does not fit an int.
const CoinCase kCoins[] = {
    {"AbsentReadsZero", false, 0, 0, 0},
    {"AddToAbsent", false, 0, 100, 100},
    {"Add", true, 100, 1000, 1100},
    {"SpendBelowZero", true, 50, -80, -30},
    {"ClampsAtTheTop", true, 2147483600, 100, 2147483647},
    {"ClampsAtTheBottom", true, -2147483600, -100, -2147483647 - 1},
};
// Preferences are wiped before each case so that the absent cases really start without a key, and
// afterwards so that no balance is left behind.
class Coins : public ::testing::TestWithParam<CoinCase> {
protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
};
TEST_P(Coins, ChangeIsReadAddedAndWrittenAtOnce) {
    const CoinCase& c = GetParam();
    if (c.present) CoinBalance::Set(c.stored);
    EXPECT_EQ(CoinBalance::Add(c.delta), c.expected);
    // Reads the preference itself as well as the returned sum, which shows that Add has already
    // stored the result under this key.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), c.expected);
    EXPECT_EQ(CoinBalance::Get(), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, Coins, ::testing::ValuesIn(kCoins),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
