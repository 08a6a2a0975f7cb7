/*
 * Maps field names to members of the session record so that JSON values can be read and written by
 * name. One table of names and member pointers drives Names, Get and Set, and the type held in
 * each pointer decides which JSON kinds Set accepts. The scenario hooks are filled during static
 * initialisation and pass each request on to the shared GameManager.
 */
#include "game/session/GameManagerFields.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <variant>

#include "engine/runner/ScenarioHooks.h"
#include "game/session/GameManager.h"

namespace quill {

namespace {

using Member =
    std::variant<bool GameManager::*, int32_t GameManager::*, std::string GameManager::*>;

// `name` points to a string literal, and the variant's active type records the field's kind.
struct Field {
    const char* name;
    Member member;
};

// A GameManager field can be reached by name only if it has a row here, and Names keeps this row
// order. Being a local static, the table is built on first use, whatever the start-up order of
// other files.
const std::vector<Field>& Table() {
    static const std::vector<Field> table = {
        {"isTrailerAttach", &GameManager::isTrailerAttach},
        {"isMissionDone", &GameManager::isMissionDone},
        {"isToBusUnLock", &GameManager::isToBusUnLock},
        {"isGamePlay", &GameManager::isGamePlay},
        {"isFromMainMenu", &GameManager::isFromMainMenu},
        {"mission_minutes", &GameManager::mission_minutes},
        {"mission_seconds", &GameManager::mission_seconds},
        {"mission_no", &GameManager::mission_no},
        {"current_vehicle_index", &GameManager::current_vehicle_index},
        {"unlock_vehicle_index", &GameManager::unlock_vehicle_index},
        {"mission_reward", &GameManager::mission_reward},
        {"end_mission_time", &GameManager::end_mission_time},
        {"isSecondPath", &GameManager::isSecondPath},
        {"isCarTransportMission", &GameManager::isCarTransportMission},
        {"totalMissions", &GameManager::totalMissions},
        {"rateUsLink", &GameManager::rateUsLink},
        {"moreAppsLink", &GameManager::moreAppsLink},
        {"missionNumber", &GameManager::missionNumber},
        {"missionType", &GameManager::missionType},
        {"directlyFromMenu", &GameManager::directlyFromMenu},
        {"vehicle_number", &GameManager::vehicle_number},
        {"gameMode", &GameManager::gameMode},
        {"isChallengeMode", &GameManager::isChallengeMode},
        {"challengeMissionNumber", &GameManager::challengeMissionNumber},
    };
    return table;
}

// The result refers into the static table, so it stays valid after the call. Names must match
// exactly, including case.
const Field& Lookup(const std::string& name) {
    for (const Field& f : Table())
        if (name == f.name) return f;
    throw std::invalid_argument("the session record has no field '" + name + "'");
}

[[noreturn]] void WrongKind(const std::string& field, const char* kind,
                            const nlohmann::json& value) {
    throw std::invalid_argument("session field '" + field + "' takes " + kind + ", not " +
                                value.dump());
}

// Accepts a number only if it fits int32_t without loss: 2.0 gives 2, while 2.5 and 3000000000
// throw. A value that fails its branch's range test falls through to WrongKind at the end.
int32_t ToInt(const std::string& field, const nlohmann::json& value) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Must come before the is_number_integer test, which is also true for unsigned values; reading
    // a huge unsigned value as int64_t could turn it negative.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= uint64_t(hi)) return int32_t(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        if (n >= lo && n <= hi) return int32_t(n);
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // The range is checked before the cast, because converting an out-of-range double to
        // int32_t is undefined. NaN fails the first comparison and infinity the range.
        if (std::trunc(d) == d && d >= lo && d <= hi) return int32_t(d);
    }
    WrongKind(field, "a 32-bit integer", value);
}

}  // namespace

const std::vector<std::string>& GameManagerFields::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Field& f : Table()) out.emplace_back(f.name);
        return out;
    }();
    return names;
}

nlohmann::json GameManagerFields::Get(const GameManager& record, const std::string& field) {
    // The visitor is instantiated for each member type, so the JSON value takes the field's own
    // kind: boolean, integer or string.
    return std::visit([&](auto member) { return nlohmann::json(record.*member); },
                      Lookup(field).member);
}

// Each branch checks the value before assigning, so a call that throws leaves the record
// unchanged.
void GameManagerFields::Set(GameManager& record, const std::string& field,
                            const nlohmann::json& value) {
    const Member& member = Lookup(field).member;
    if (auto* b = std::get_if<bool GameManager::*>(&member)) {
        if (!value.is_boolean()) WrongKind(field, "true or false", value);
        record.** b = value.get<bool>();
    } else if (auto* i = std::get_if<int32_t GameManager::*>(&member)) {
        record.** i = ToInt(field, value);
    } else {
        // The only alternative left, so the pointer cannot be null here; a fourth member type
        // would need its own branch above.
        auto* s = std::get_if<std::string GameManager::*>(&member);
        if (!value.is_string()) WrongKind(field, "a text", value);
        record.** s = value.get<std::string>();
    }
}

void GameManagerFields::InstallScenarioHooks() {
    ScenarioHooks& hooks = ScenarioHooks::Get();
    // Instance() is called on each request, so installing the hooks does not create the record.
    hooks.sessionGet = [](const std::string& field) { return Get(GameManager::Instance(), field); };
    hooks.sessionSet = [](const std::string& field, const nlohmann::json& value) {
        Set(GameManager::Instance(), field, value);
    };
}

namespace {
// The constant exists only for its initialiser, which installs the hooks at start-up.
const bool sessionSlots = [] {
    GameManagerFields::InstallScenarioHooks();
    return true;
}();
}  // namespace

}  // namespace quill
