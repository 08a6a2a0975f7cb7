/*
 * Points the content loader at a fresh temporary folder for as long as the object lives. Only one
 * should be alive at a time, or be nested strictly, because the root is global and each instance
 * puts back the one it found.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"

namespace quill::test {

// A throw-away content folder; restores the real one when done.
class TempContent {
public:
    TempContent() : previous_(ContentLoader::ContentRoot()) {
        char tmpl[] = "/tmp/quill-content-XXXXXX";
        // mkdtemp fills in the X's in place, so the template must be a writable array.
        root_ = mkdtemp(tmpl);
        // Content sits one level down, which is why the destructor removes the parent.
        root_ /= "content";
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "resources");
        ContentLoader::SetContentRoot(root_);
        Resources::Clear();
    }
    ~TempContent() {
        Resources::Clear();
        ContentLoader::SetContentRoot(previous_);
        std::filesystem::remove_all(root_.parent_path());
    }
    void Write(const std::string& relative, const std::string& text) const {
        auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace quill::test
