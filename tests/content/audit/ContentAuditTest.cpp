// The audit of the shipped content: what the game, the kit and the packages offer is placed in
// the scenes and templates, the operations meant for scene buttons are bound, no scene starts
// with a sound it did not ask for, and a whole autopilot run meets no missing content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/runner/RunOptions.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "game/autopilot/DemoRun.h"
#include "game/session/GameManager.h"
#include "services/journal/Journal.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kSource = fs::path(QUILL_TEST_DIR).parent_path();

std::vector<fs::path> FilesUnder(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every shipped content document: the scenes and every file under resources/.
std::vector<std::pair<std::string, json>> ShippedDocuments() {
    std::vector<std::pair<std::string, json>> out;
    const fs::path root = ContentLoader::ContentRoot();
    for (const char* dir : {"scenes", "resources"})
        for (const fs::path& f : FilesUnder(root / dir, ".json"))
            out.emplace_back(fs::relative(f, root).string(), ContentLoader::ParseFile(f));
    return out;
}

// Calls `fn` on every JSON object inside `j`.
template <class Fn>
void EachObject(const json& j, Fn&& fn) {
    if (j.is_object()) {
        fn(j);
        for (auto& [k, v] : j.items()) EachObject(v, fn);
    } else if (j.is_array()) {
        for (const json& v : j) EachObject(v, fn);
    }
}

// Component type names registered in a layer's sources: "Registration<T, Base> x("Name"".
std::set<std::string> RegisteredIn(const std::string& layer) {
    static const std::regex reg(R"re(Registration<[^>]*>\s*\w+\s*\(\s*"(\w+)")re");
    std::set<std::string> out;
    for (const fs::path& f : FilesUnder(kSource / "src" / layer, ".cpp")) {
        const std::string text = ReadText(f);
        for (std::sregex_iterator it(text.begin(), text.end(), reg), end; it != end; ++it)
            out.insert((*it)[1]);
    }
    return out;
}

// content/UNPLACED.md: "- `Type`: <category>: why", the category one of the three below.
struct Unplaced {
    std::map<std::string, std::string> reasons;
    std::vector<std::string> problems;
};

Unplaced ReadUnplaced() {
    static const std::regex line(
        R"re(^- `(\w+)`: (created by code|editor tool|unused by the game)(: .+)?$)re");
    Unplaced out;
    std::ifstream in(ContentLoader::ContentRoot() / "UNPLACED.md");
    if (!in) {
        out.problems.push_back("content/UNPLACED.md is missing");
        return out;
    }
    std::string text;
    while (std::getline(in, text)) {
        if (text.rfind("- ", 0) != 0) continue;
        std::smatch m;
        if (!std::regex_match(text, m, line)) {
            out.problems.push_back("UNPLACED.md line without a known reason: " + text);
            continue;
        }
        if (!out.reasons.emplace(m[1], m[2]).second)
            out.problems.push_back("UNPLACED.md lists " + m[1].str() + " twice");
    }
    return out;
}

class ContentAudit : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override {
        Resources::Clear();
        World::Get().Reset();
    }
};

// (a) Every component type of the game, the kit and the packages stands in some shipped scene
// or template, unless UNPLACED.md gives the reason it does not.
TEST_F(ContentAudit, EveryComponentTypeIsPlacedOrListedWithItsReason) {
    std::set<std::string> offered;
    for (const char* layer : {"game", "kit", "packages"})
        for (const std::string& name : RegisteredIn(layer)) offered.insert(name);
    ASSERT_GT(offered.size(), 100u) << "the registration scan found too little";
    // The scan and the registry agree: nothing offered goes unseen by either.
    for (const std::string& name : offered) {
        const TypeInfo* t = TypeRegistry::Find(name);
        ASSERT_NE(t, nullptr) << name << " is in the sources but not registered";
    }

    std::set<std::string> placed;
    for (const auto& [file, doc] : ShippedDocuments())
        EachObject(doc, [&](const json& o) {
            if (!o.contains("components") || !o["components"].is_array()) return;
            for (const json& c : o["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    placed.insert(c["type"].get<std::string>());
        });

    const Unplaced unplaced = ReadUnplaced();
    for (const std::string& p : unplaced.problems) ADD_FAILURE() << p;
    for (const std::string& name : offered) {
        const TypeInfo* t = TypeRegistry::Find(name);
        if (!t->create) continue;  // abstract: nothing to place
        // A base type counts as placed where a type built on it is.
        bool isPlaced = false;
        for (const std::string& p : placed)
            if (const TypeInfo* pt = TypeRegistry::Find(p); pt && pt->IsA(*t)) isPlaced = true;
        const bool listed = unplaced.reasons.count(name) > 0;
        if (!isPlaced && !listed)
            ADD_FAILURE() << name
                          << " is placed in no shipped scene or template; place it or "
                             "give the reason in content/UNPLACED.md";
        if (isPlaced && listed)
            ADD_FAILURE() << name << " is placed in the content but UNPLACED.md still lists it";
    }
    for (const auto& [name, reason] : unplaced.reasons)
        if (!offered.count(name))
            ADD_FAILURE() << "UNPLACED.md lists " << name
                          << ", which the game, kit and packages do not register";
}

// (d) The operations that scene buttons (or animation and UI events) are meant to call.
struct BoundOperation {
    const char* type;
    const char* method;
};

const BoundOperation kBound[] = {
    // Main menu, settings, exit, language, tutorial, message panel, sounds.
    {"NMainMenu", "RateUS"},
    {"NMainMenu", "MoreApps"},
    {"NMainMenu", "OpenPrivacyPolicyLink"},
    {"NMainMenu", "ShowAd"},
    {"SettingsDialog", "Buttons"},
    {"ExitDialog", "Buttons"},
    {"ChangeLanguage", "Buttons"},
    {"HowToPlay", "Reset"},
    {"HowToPlay", "GotIt"},
    {"MessageDialog", "ClosePanel"},
    {"NAudioManager", "PlayBackButtonAudio"},
    {"NAudioManager", "PlayGenaralAudio"},
    {"NAudioManager", "PlayDialogOpeningAudio"},
    {"NAudioManager", "PlayDialogClosingAudio"},
    {"NAudioManager", "PlayNextButtonAudio"},
    // Modes and levels.
    {"NLevelSelection", "SelectMode"},
    {"NLevelSelection", "SelectedModeIndex"},
    {"NLevelSelection", "NextToSubLevels"},
    {"NLevelSelection", "BackToModeSelection"},
    {"NLevelSelection", "LoadGameplay"},
    {"NLevelSelection", "OnRewardedAdCompleted"},
    {"ChallengeMissionMenu", "WatchVideoAd"},
    {"NChallengeDialog", "SkipCinematic"},
    {"TestGamePlayScript", "LoadSampleScene"},
    // Play.
    {"LargeMap", "ShowMapButton"},
    {"LargeMap", "CloseMapButton"},
    {"RespawnCar", "RespawnMyCar"},
    {"RespawnCar", "WatchVideoToGetMoreChance"},
    {"GameHandler", "Buttons"},
    // Dialogs.
    {"MissionCompletedDialog", "Buttons"},
    {"TimeOverDialog", "Buttons"},
    {"MissionFailedDialog", "Buttons"},
    {"RepairDialog", "Buttons"},
    {"DrownedDialog", "Buttons"},
    {"GamePausedDialog", "Buttons"},
    {"FuelDialogScript", "Buttons"},
    {"QuillRewardedAd", "ShowRewardedAd"},
    {"QuillRewardedAd", "Close"},
};

TEST_F(ContentAudit, EveryOperationMeantForAButtonIsCalledByOne) {
    // (type or "*" when the call names only its target object, method)
    std::set<std::pair<std::string, std::string>> called;
    for (const auto& [file, doc] : ShippedDocuments())
        EachObject(doc, [&](const json& o) {
            if (!o.contains("method") || !o["method"].is_string()) return;
            const std::string method = o["method"];
            std::string type = "*";
            if (o.contains("service") && o["service"].is_string())
                type = o["service"];
            else if (o.contains("component") && o["component"].is_string())
                type = o["component"];
            called.emplace(type, method);
        });
    for (const BoundOperation& op : kBound) {
        SCOPED_TRACE(std::string(op.type) + "." + op.method);
        ASSERT_NE(TypeRegistry::Find(op.type), nullptr);
        ASSERT_NE(TypeRegistry::Find(op.type)->FindMethod(op.method), nullptr);
        EXPECT_TRUE(called.count({op.type, op.method}) || called.count({"*", op.method}))
            << "no button or event in the shipped content calls it";
    }
}

// (c) No audio source plays as a scene starts unless it is meant to.
TEST_F(ContentAudit, NoSceneStartsWithASoundItDidNotAskFor) {
    // Sources that rightly sound from the start, by object name: none so far.
    const std::set<std::string> meantToPlay = {};
    SceneManager::Init();
    for (const std::string& scene : SceneManager::buildList()) {
        SCOPED_TRACE(scene);
        World::Get().Reset();
        GameManager::Instance() = GameManager();
        SceneManager::SetDeterministic(true);
        SceneManager::LoadSceneNow(scene);
        for (int i = 0; i < 3; ++i) World::Get().Tick(1.0 / 60);
        for (AudioSource* s : FindObjectsOfType<AudioSource>())
            if (s->isPlaying() && !meantToPlay.count(s->gameObject()->name))
                ADD_FAILURE() << "'" << s->gameObject()->name << "' plays from the start ("
                              << (s->clip ? s->clip->name() : std::string("no clip")) << ")";
    }
    GameManager::Instance() = GameManager();
}

// (b) A whole autopilot run through the menus, every mission type, the challenges and the
// older missions, logs no missing content ("no X for Y", "... has no Z").
class AutopilotAudit : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ScenarioHooks::Get();
        GameManager::Instance() = GameManager();
    }
    void TearDown() override {
        GameManager::Instance() = GameManager();
        DemoRun::Install();
        ScenarioHooks::Get() = saved_;
        RunSettings::Clear();
    }
    ScenarioHooks saved_;
};

bool SaysContentIsMissing(const std::string& line) {
    static const std::regex missing(R"(\bno [A-Za-z_][\w.]* for\b|\bhas no\b)");
    return std::regex_search(line, missing);
}

// The missing-content lines logged while `play` runs, each once.
template <class Play>
std::set<std::string> MissingWhile(Play&& play) {
    std::set<std::string> missing;
    int cap = Debug::AddCapture([&](LogLevel l, const std::string& m) {
        if (l != LogLevel::Info && SaysContentIsMissing(m)) missing.insert(m);
    });
    play();
    Debug::RemoveCapture(cap);
    return missing;
}

TEST_F(AutopilotAudit, PlayingEveryKindOfMissionMeetsNoMissingContent) {
    // The first mode holds one mission of every type, then the older missions of
    // "SampleScene" (the challenges follow a whole story only: see the next case).
    std::shared_ptr<DemoRun> run;
    int status = -1;
    const auto missing = MissingWhile([&] {
        run = DemoRun::Install({.missions = 9, .challenges = 0, .older = -1});
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.autopilot = true;
        status = Runner(o).Run();
    });
    EXPECT_EQ(status, kExitOk) << (run->lines().empty() ? "" : run->lines().back());
    EXPECT_EQ(run->won(), 9 + 4);
    for (const std::string& line : missing) ADD_FAILURE() << "missing content: " << line;
}

// The challenge levels, played by the autopilot from their scenarios.
TEST_F(AutopilotAudit, PlayingTheChallengesMeetsNoMissingContent) {
    for (const char* name :
         {"challenge-autopilot-0-1", "challenge-autopilot-2-3", "challenge-autopilot-4"}) {
        SCOPED_TRACE(name);
        GameManager::Instance() = GameManager();
        int status = -1;
        const auto missing = MissingWhile([&] {
            RunOptions o;
            o.headless = true;
            o.quiet = true;
            o.scenario =
                (fs::path(QUILL_TEST_DIR) / "scenarios" / (std::string(name) + ".json")).string();
            status = Runner(o).Run();
        });
        EXPECT_EQ(status, kExitOk);
        for (const std::string& line : missing) ADD_FAILURE() << "missing content: " << line;
    }
}

// The shipped settings start the attribution service, so the kit's identity event names the
// device by its id there.
TEST_F(AutopilotAudit, TheIdsEventCarriesTheAttributionServicesIdOfTheDevice) {
    char tmpl[] = "/tmp/quill-audit-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path file = dir / "ids.json";
    std::ofstream(file) << R"({"name": "ids", "start": "garage_scene", "steps": [
        {"until": {"journal": {"service": "gameanalytics", "call": "design", "eventId": "IDs"}},
         "timeout": 5}]})";
    RunOptions o;
    o.headless = true;
    o.quiet = true;
    o.scenario = file.string();
    ASSERT_EQ(Runner(o).Run(), kExitOk);
    const auto started = Journal::Find({{"service", "adjust"}, {"call", "initialize"}});
    ASSERT_TRUE(started.has_value()) << "the attribution service was not started";
    EXPECT_EQ((*started)["appToken"], "***") << "the app token is journaled masked";
    const auto ids =
        Journal::Find({{"service", "gameanalytics"}, {"call", "design"}, {"eventId", "IDs"}});
    ASSERT_TRUE(ids.has_value());
    const std::string adid = (*ids)["customFields"].value("AdjustID", "");
    EXPECT_TRUE(std::regex_match(adid, std::regex("[0-9a-f]{32}")))
        << "AdjustID \"" << adid << "\"";
    fs::remove_all(dir);
}

// Start-up switches the logger off first: the first object of the first scene is the starter.
TEST_F(ContentAudit, TheFirstSceneBeginsWithTheStarter) {
    SceneManager::Init();
    ASSERT_FALSE(SceneManager::buildList().empty());
    const json boot = ContentLoader::ParseFile(ContentLoader::ContentRoot() / "scenes" /
                                               (SceneManager::buildList().front() + ".json"));
    ASSERT_FALSE(boot["objects"].empty());
    const json& first = boot["objects"][0];
    bool starter = false;
    for (const json& c : first.value("components", json::array()))
        starter = starter || c.value("type", "") == "Starter";
    EXPECT_TRUE(starter) << "the first object is " << first.value("name", "");
}

}  // namespace
}  // namespace quill::test
