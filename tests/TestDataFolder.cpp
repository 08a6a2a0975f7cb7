// Linked into every test program: the player's data folder (prefs, remote config, journal,
// device id) is a fresh temporary one, never the real user's. HOME and XDG_DATA_HOME point
// into it as well, so code that falls back to the default folder, and child processes the
// tests start, stay inside it too. Tests that need their own folder still set it themselves.
// The run is isolated (Application::isolatedRun), as scenario and autopilot runs are.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"

namespace {

namespace fs = std::filesystem;

class TestDataFolder : public ::testing::Environment {
public:
    TestDataFolder() {
        std::string tmpl = (fs::temp_directory_path() / "quill-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("cannot make a temporary data folder");
            std::abort();
        }
        Root() = tmpl;
        fs::create_directories(Root() / "home");
        setenv("HOME", (Root() / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (Root() / "xdg").c_str(), 1);
        setenv("XDG_STATE_HOME", (Root() / "xdg-state").c_str(), 1);
        quill::Application::SetPersistentDataPath(Root() / "data");
        // Offline by construction: a server someone else runs at the shipped address (where
        // `make play` puts the dev server) never reaches a test. Tests that start a server
        // name its address in their own settings or content.
        quill::Application::isolatedRun = true;
        // Listing the tests runs no TearDown: the folder also goes at exit.
        std::atexit([] { Remove(); });
    }
    void TearDown() override { Remove(); }

private:
    static void Remove() {
        std::error_code ec;
        fs::remove_all(Root(), ec);
    }
    static fs::path& Root() {
        static auto* root = new fs::path;
        return *root;
    }
};

[[maybe_unused]] ::testing::Environment* const folder =
    ::testing::AddGlobalTestEnvironment(new TestDataFolder);

}  // namespace
