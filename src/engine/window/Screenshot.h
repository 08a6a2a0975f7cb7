#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

// Pictures of what the window shows: read back from the GL framebuffer, saved as PNG.
class Screenshot {
public:
    // RGB, 8 bits a channel, top row first, of the frame just drawn (before the swap).
    static std::vector<uint8_t> ReadFramebuffer(int width, int height);
    // Throws std::runtime_error naming the file when it cannot be written.
    static void WritePng(const std::string& file, int width, int height,
                         const std::vector<uint8_t>& rgb);
};

}  // namespace quill
