/*
 * Gives service tests a clean start and a private folder, and collects log lines so a test can ask
 * what was reported. SetUp resets first, then makes the folder, then starts the log capture;
 * TearDown undoes this in an order that matters.
 */
#pragma once
// Shared by the tests of src/services: a fresh world, fresh clients, an empty journal view and a
// data folder of the test's own, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "services/Services.h"
#include "services/journal/Journal.h"

namespace quill::test {

inline void Frame() {
    World::Get().Tick(1.0 / 60);
}

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "services-test-XXXXXX").string();
        // mkdtemp writes the final name over the X's, hence the mutable string. FAIL returns from
        // SetUp at once, so the data path is never pointed at a folder that was not made.
        if (!mkdtemp(pattern.data())) FAIL() << "mkdtemp: " << std::strerror(errno);
        dir_ = pattern;
        Application::SetPersistentDataPath(dir_);
        // The lambda keeps `this`, so it must be removed before the fixture is destroyed.
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Info ? infos_ : problems_).push_back(line);
        });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        // Closes the preferences before their folder is deleted below.
        Fresh();
        std::error_code ec;
        // With an error code, a failed removal does not throw.
        std::filesystem::remove_all(dir_, ec);
    }
    static void Fresh() {
        World::Get().Reset();
        PlayerPrefs::Close();
        Services::Reset();
        Time::timeScale = 1;
    }
    // Warnings and errors logged since SetUp.
    bool Logged(const std::string& part) const {
        for (const auto& line : problems_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    int capture_ = 0;
    // Kept apart so that Logged does not match plain information lines.
    std::vector<std::string> infos_;
    std::vector<std::string> problems_;
};

}  // namespace quill::test
