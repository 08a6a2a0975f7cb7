/*
 * Turns ImGui's finished draw lists into OpenGL draws. The constructor builds one shader program
 * and one vertex array laid out to match ImDrawVert; Render refills the two buffers for each draw
 * list, then draws its commands one by one, each cut to its own clip rectangle. The id UploadFont
 * returns is a texture name stored in a pointer, and Render turns such ids back into names when it
 * binds. A GL context must be current from construction to destruction.
 */
#include "engine/render/gl/GlImGuiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace quill {

namespace {

const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTex, vUv);
}
)";

}  // namespace

// The vertex array records the index buffer binding and, at each attribute call, the buffer bound
// to GL_ARRAY_BUFFER at that moment. So the array is bound first, and the buffers before the
// attributes.
GlImGuiRenderer::GlImGuiRenderer() {
    program_ = std::make_unique<GlProgram>("UI (ImGui draw lists)", kVs, kFs);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes; GL_TRUE scales 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

GlImGuiRenderer::~GlImGuiRenderer() {
    // GL ignores the name 0, so this holds even if no font was uploaded.
    glDeleteTextures(1, &font_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

void* GlImGuiRenderer::UploadFont(const unsigned char* rgba, int width, int height) {
    // A second upload refills the same texture, so an id handed out earlier still names the font.
    if (!font_) glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps and would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return reinterpret_cast<void*>(uintptr_t(font_));
}

void GlImGuiRenderer::Render(const ImDrawData& data, int pixelWidth, int pixelHeight) {
    if (data.CmdListsCount == 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    // Display units to pixels (the same on most screens).
    const float sx = data.DisplaySize.x > 0 ? pixelWidth / data.DisplaySize.x : 1;
    const float sy = data.DisplaySize.y > 0 ? pixelHeight / data.DisplaySize.y : 1;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL reads it: x from l..r goes to -1..1, and y from t..b to 1..-1, since
    // ImGui's y grows downward. With a display of 1280 by 720 at the origin, x = 640 gives 1 - 1 =
    // 0 and y = 0 gives 1, the top edge.
    const float proj[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                            0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                            0,           1};
    program_->Use();
    glUniformMatrix4fv(program_->Uniform("uProj"), 1, GL_FALSE, proj);
    glUniform1i(program_->Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not hold this binding, and the glBufferData calls below write to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;  // none of ours set one
            const float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
            const float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
            // An empty clip shows nothing, and glScissor rejects negative sizes.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts scissor rows from the bottom. In a 720 pixel high target, a clip from y
            // 100 to 300 starts at row 420 and is 200 high.
            glScissor(GLint(x0), GLint(pixelHeight - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<uintptr_t>(cmd.GetTexID())));
            // VtxOffset is added to each index, so a list can hold more vertices than 16-bit
            // indices reach on their own.
            glDrawElementsBaseVertex(
                GL_TRIANGLES, GLsizei(cmd.ElemCount),
                sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<void*>(uintptr_t(cmd.IdxOffset * sizeof(ImDrawIdx))),
                GLint(cmd.VtxOffset));
        }
    }
    // Left on, the last clip rectangle would also limit later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace quill
