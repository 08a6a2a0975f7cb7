#pragma once
#include <optional>
#include <string>

namespace quill {

class GameObject;

// Templates and data assets under content/resources/. Templates are loaded once and kept.
class Resources {
public:
    // The template at content/resources/<path>.json, or nullptr when there is none.
    // Throws ContentError when the file exists but is broken.
    static GameObject* Load(const std::string& path);
    // A data asset's text (content/resources/<path>.json), or nothing.
    static std::optional<std::string> LoadText(const std::string& path);
    // Forget loaded templates (a fresh world).
    static void Clear();
};

}  // namespace quill
