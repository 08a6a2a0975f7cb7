#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quill {

class GameManager;

// The session record's fields by name, as JSON: what the scenario runner reads and writes as
// `session.<field>`. Unknown names and values of the wrong kind throw std::invalid_argument.
class GameManagerFields {
public:
    // Every field, in declaration order.
    static const std::vector<std::string>& Names();
    static nlohmann::json Get(const GameManager& record, const std::string& field);
    static void Set(GameManager& record, const std::string& field, const nlohmann::json& value);

    // Fills ScenarioHooks' session slots with GameManager::Instance(). Done at start-up by a
    // registration here; tests that reset the hooks call it again.
    static void InstallScenarioHooks();
};

}  // namespace quill
