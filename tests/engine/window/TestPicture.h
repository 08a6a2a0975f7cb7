#pragma once
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace quill::test {

// A PNG a windowed run saved, as RGB rows from the top-left, and what the window tests count
// in it.
struct TestPicture {
    struct Rgb {
        int r, g, b;
    };

    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // The picture in `file`; an empty one (width 0) with `error` set when it cannot be read.
    static TestPicture Load(const std::string& file, std::string* error = nullptr) {
        TestPicture p;
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &n, 3);
        if (!data) {
            if (error) *error = file + ": " + stbi_failure_reason();
            p.width = p.height = 0;
            return p;
        }
        p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
        stbi_image_free(data);
        return p;
    }
    bool empty() const { return rgb.empty(); }
    Rgb At(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Distinct colours in a box (clipped to the picture), or in the whole picture.
    size_t Colours(int x0, int y0, int x1, int y1) const {
        std::set<uint32_t> seen;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const Rgb c = At(x, y);
                seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
            }
        return seen.size();
    }
    size_t Colours() const { return Colours(0, 0, width, height); }
    // Mean brightness (0..255) of a box (clipped to the picture).
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        size_t n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x, ++n) {
                const Rgb c = At(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
            }
        return n ? sum / double(n) : 0;
    }
};

}  // namespace quill::test
