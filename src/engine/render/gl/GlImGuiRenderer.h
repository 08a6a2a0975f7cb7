#pragma once
#include <memory>

#include "engine/render/gl/GlProgram.h"

struct ImDrawData;

namespace quill {

// Draws Dear ImGui's draw data with OpenGL 3.3 core over whatever is in the framebuffer
// (our own small renderer, so GL goes through epoxy like the rest of the game, instead of the
// loader Debian's imgui_impl_opengl3 carries).
class GlImGuiRenderer {
public:
    GlImGuiRenderer();
    ~GlImGuiRenderer();
    GlImGuiRenderer(const GlImGuiRenderer&) = delete;
    GlImGuiRenderer& operator=(const GlImGuiRenderer&) = delete;

    // Uploads an RGBA font atlas; returns the id ImGui should know it by.
    void* UploadFont(const unsigned char* rgba, int width, int height);
    void Render(const ImDrawData& data, int pixelWidth, int pixelHeight);

private:
    std::unique_ptr<GlProgram> program_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
};

}  // namespace quill
