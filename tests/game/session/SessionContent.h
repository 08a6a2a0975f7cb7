#pragma once
// A throw-away content folder with a small build for the start-up and loading tests: "First"
// (the first scene: a Starter and a scene loader), "Menu" and "Start" (known to the loader) and
// "Other" (in the build, unknown to the loader).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace quill::test {

class SessionContent {
public:
    SessionContent() : previous_(ContentLoader::ContentRoot()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quill-session-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        ContentLoader::SetContentRoot(base_ / "content");
        Resources::Clear();
        Write("build.json", R"({"scenes": ["First", "Menu", "Start", "Other"]})");
        Write("scenes/First.json", R"({"objects": [
            {"name": "Starter", "components": [{"type": "Starter",
                "fields": {"sceneName": "Menu"}}]},
            {"name": "Loader", "components": [{"type": "SceneLoader",
                "fields": {"loadingScreen": "Loader/Screen"}}],
             "children": [{"name": "Screen"}]}]})");
        for (const char* name : {"Menu", "Start", "Other"})
            Write(std::string("scenes/") + name + ".json",
                  std::string(R"({"objects": [{"name": "In)") + name + R"("}]})");
        Write("resources/SceneLoaderSettings.json", R"({"scenes": [
            {"name": "Menu", "description": "the menu"},
            {"name": "Start", "description": "a start scene"}]})");
        SceneManager::Init();
    }
    ~SessionContent() {
        Resources::Clear();
        ContentLoader::SetContentRoot(previous_);
        SceneManager::Init();
        std::filesystem::remove_all(base_);
    }
    void Write(const std::string& relative, const std::string& text) const {
        auto p = base_ / "content" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path base_;
};

}  // namespace quill::test
