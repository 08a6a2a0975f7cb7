/*
 * Copies the back buffer into a tightly packed RGB array with the top row first, and writes such
 * an array as a PNG after checking its size.
 */
#include "engine/window/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>

namespace quill {

std::vector<uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    // GL pads rows to 4 bytes by default: at width 5 a row of 15 bytes would take 16, and the read
    // would run past bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows start at the bottom, image files at the top.
    std::vector<uint8_t> out(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return out;
}

void Screenshot::WritePng(const std::string& file, int width, int height,
                          const std::vector<uint8_t>& rgb) {
    // stb takes the buffer's length on trust, so a 2x2 picture must bring exactly 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        throw std::runtime_error(file + ": no picture to save (" + std::to_string(width) + "x" +
                                 std::to_string(height) + ", " + std::to_string(rgb.size()) +
                                 " bytes)");
    if (!stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3))
        throw std::runtime_error(file + ": cannot write the screenshot");
}

}  // namespace quill
