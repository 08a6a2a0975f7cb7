#pragma once
// Runs the shipped game in-process as the truckgame binary would (headless, quiet), in a data
// folder of its own that outlives each run, so several runs can share one install.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/runner/RunOptions.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioHooks.h"
#include "game/session/GameManager.h"
#include "services/Services.h"

namespace quill::test {

class ShippedGameRun : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ScenarioHooks::Get();
        Fresh();
        char tmpl[] = "/tmp/quill-shipped-run-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        Fresh();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // What a new process starts with: no session record, the hooks as registered, no settings.
    void Fresh() {
        GameManager::Instance() = GameManager();
        ScenarioHooks::Get() = saved_;
        RunSettings::Clear();
        Services::Reset();
    }
    // A run of `frames` headless frames from the first scene, as a new process.
    int Frames(int frames) {
        Fresh();
        RunOptions o = Options();
        o.frames = frames;
        Runner runner(o);
        return runner.Run();
    }
    // A scenario run starting on garage_scene with these steps (a JSON list's inside), as a
    // new process.
    int Play(const std::string& name, const std::string& steps) {
        Fresh();
        const std::filesystem::path file = dir_ / (name + ".json");
        std::ofstream(file) << R"({"name": ")" << name
                            << R"(", "start": "garage_scene", "steps": [)" << steps << "]}";
        RunOptions o = Options();
        o.scenario = file.string();
        Runner runner(o);
        return runner.Run();
    }

private:
    RunOptions Options() const {
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.dataDir = (dir_ / "data").string();
        return o;
    }

    ScenarioHooks saved_;
    std::filesystem::path dir_;
};

}  // namespace quill::test
