// The kit start-up scenarios that need the publisher API's dev server, played in-process as the
// game binary plays them, with the dev server started here and the run's "publisherApiPort"
// pointed at it. The server answers the table tests/kit/config/tables/<scenario>.config.json.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../apps/ServerProcess.h"
#include "engine/net/HttpClient.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioExecutor.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/runner/ScenarioParser.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/World.h"
#include "kit/ads/VornixMax.h"
#include "kit/analytics/QuestionHelpers.h"
#include "kit/analytics/RemoteConfigHelpers.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixNotifsManager.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(QUILL_TEST_DIR) / "scenarios";
const fs::path kTables = fs::path(QUILL_TEST_DIR) / "kit" / "config" / "tables";

// Each launch of the game is a fresh process; in one test program the kit's static state is
// put back by hand.
void FreshProcess() {
    RemoteConfigHelpers::Reset();
    QuestionHelpers::Reset();
    VornixMax::Reset();
    VornixApiAnalytics::Reset();
    VornixApiHelpers::ForgetSecret();
    VornixAnalytics::isFireBaseInit = false;
    VornixSettings::Unload();
    MediationService::Reset();
    SimulatedAdNetwork::ClearScript();
    Services::Reset();
    VornixNotifsManager::SetRemoteConfig({});
    RunSettings::Clear();
}

class StartupScenarios : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ScenarioHooks::Get();
        char tmpl[] = "/tmp/quill-kit-startup-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Headless frames do not wait for the wall clock; while a request is out they keep
        // pace with it, so a scenario's time limits mean what they say against a real server.
        pace_ = World::Get().AddHook(World::Phase::Input, [] {
            if (HttpClient::Main().pendingCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    void TearDown() override {
        World::Get().RemoveHook(pace_);
        ScenarioHooks::Get() = saved_;
        FreshProcess();
        fs::remove_all(dir_);
    }

    // The development secret under content/dev is a fixture: its checked-out copy can be read
    // by anyone, so both ends get a private copy.
    fs::path Secret() {
        const fs::path copy = dir_ / "publisher-api.secret";
        if (!fs::exists(copy)) {
            fs::copy_file(ContentLoader::ContentRoot() / "dev/publisher-api.secret", copy);
            fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
        }
        return copy;
    }

    void StartServer(const std::string& scenario) {
        const fs::path table = kTables / (scenario + ".config.json");
        ASSERT_TRUE(fs::exists(table)) << table;
        server_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--data-dir", (dir_ / "server").string(),
                                     "--secret-file", Secret().string(), "--config",
                                     table.string()},
            dir_ / "server.log");
        ASSERT_GT(server_->port(), 0) << server_->firstLine();
        port_ = server_->port();
    }

    // Plays tests/scenarios/<name>.json on a fresh runner with the data folder of this test;
    // the exit status, with every output line in `out_`.
    int Play(const std::string& name) {
        FreshProcess();
        ScenarioHooks::Get() = saved_;
        Scenario scenario = ScenarioParser::ParseFile(kScenarios / (name + ".json"));
        scenario.settings["publisherApiPort"] = port_;
        scenario.settings["publisherApiSecretFile"] = Secret().string();
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.scenario = (kScenarios / (name + ".json")).string();
        o.dataDir = (dir_ / "data").string();
        Runner runner(o);
        ScenarioExecutor ex(
            runner, [&](const std::string& l) { out_ += l + "\n"; },
            [&](const std::string& l) { out_ += l + "\n"; });
        return ex.Run(scenario);
    }

    std::string ServerLog() const {
        std::ifstream in(dir_ / "server.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    ScenarioHooks saved_;
    int pace_ = 0;
    int port_ = 0;
    std::unique_ptr<ServerProcess> server_;
    std::string out_;
};

TEST_F(StartupScenarios, TheRemotePacingReachesTheGatewayAndOutlivesTheServerGoingDown) {
    StartServer("kit-startup-devserver");
    ASSERT_EQ(Play("kit-startup-devserver"), 0) << out_ << "\nserver:\n" << ServerLog();
    EXPECT_NE(ServerLog().find("GET /v1/abtests/com.quill.truckgame 200"), std::string::npos)
        << ServerLog();
    EXPECT_EQ(server_->Stop(), 0);
    // The next launch, same data folder, the server gone: the cache answers.
    out_.clear();
    ASSERT_EQ(Play("kit-startup-devserver-cached"), 0) << out_;
}

TEST_F(StartupScenarios, EveryDevServerScenarioHasItsTable) {
    for (const auto& e : fs::directory_iterator(kScenarios)) {
        const std::string stem = e.path().stem().string();
        if (stem.find("-devserver") == std::string::npos || stem.ends_with("-cached")) continue;
        EXPECT_TRUE(fs::exists(kTables / (stem + ".config.json"))) << stem;
    }
}

}  // namespace
}  // namespace quill::test
