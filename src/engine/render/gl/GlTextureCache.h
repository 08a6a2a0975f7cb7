#pragma once
#include <string>
#include <unordered_map>

namespace quill {

// Images of content/textures/<name>.png on the GPU, loaded on first use with their mipmaps
// (trilinear, repeating). A name with no file gets 0, and the draw falls back to the backend's
// pattern for it; names are file stems inside that folder, never paths out of it.
class GlTextureCache {
public:
    ~GlTextureCache();
    unsigned Get(const std::string& name);
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, unsigned> textures_;
};

}  // namespace quill
