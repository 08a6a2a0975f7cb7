/*
 * Hands out a GL texture for a name, decoding and uploading the PNG on the first request and
 * answering from the map after that. The map owns the textures until the destructor deletes them.
 * Get and the destructor therefore both need the GL context to be current.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/core/Debug.h"
#include "engine/scene/ContentLoader.h"

namespace quill {

GlTextureCache::~GlTextureCache() {
    for (auto& [name, id] : textures_)
        if (id) glDeleteTextures(1, &id);
}

unsigned GlTextureCache::Get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    unsigned id = 0;
    // A slash, backslash or dot rejects the name before any file is opened, so "a/b" gives 0.
    const bool plain = !name.empty() && name.find_first_of("/\\.") == std::string::npos;
    const auto file = ContentLoader::ContentRoot() / "textures" / (name + ".png");
    int w = 0, h = 0, n = 0;
    // GL's rows run bottom-up; the images are drawn top-down.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = plain ? stbi_load(file.c_str(), &w, &h, &n, 4) : nullptr;
    if (pixels) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
        stbi_image_free(pixels);
    }
    // Stored even as 0, so a missing image is looked for only once.
    textures_.emplace(name, id);
    return id;
}

}  // namespace quill
