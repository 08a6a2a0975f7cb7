/*
 * Writes a tiny picture with Screenshot::WritePng, reads it back with stb_image and compares every
 * byte, then checks that wrong sizes and unwritable paths throw.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "engine/window/Screenshot.h"

namespace quill::test {
namespace {

TEST(Screenshot, PngHoldsThePixelsGiven) {
    const int w = 7, h = 3;  // odd width: rows are not padded
    std::vector<uint8_t> rgb(size_t(w * h * 3));
    // 37 shares no factor with 256, so the 63 bytes all differ and a swapped row, pixel or channel
    // would show.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37 % 256);
    // The process id keeps test runs at the same time from sharing a file.
    const std::string file = std::filesystem::temp_directory_path() /
                             ("quill-shot-" + std::to_string(getpid()) + ".png");
    Screenshot::WritePng(file, w, h, rgb);
    int rw = 0, rh = 0, n = 0;
    unsigned char* back = stbi_load(file.c_str(), &rw, &rh, &n, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(std::vector<uint8_t>(back, back + rgb.size()), rgb);
    stbi_image_free(back);
    std::filesystem::remove(file);
}

TEST(Screenshot, BadPicturesAndFoldersAreErrorsNamingTheFile) {
    // 12 bytes fit a 2 x 2 picture, while 3 x 3 needs 27. The last call below passes a matching
    // size, so only its folder is wrong.
    const std::vector<uint8_t> four(12, 0);
    EXPECT_THROW(Screenshot::WritePng("/tmp/x.png", 3, 3, four), std::runtime_error);
    EXPECT_THROW(Screenshot::WritePng("/tmp/x.png", 0, 0, {}), std::runtime_error);
    try {
        Screenshot::WritePng("/no/such/folder/shot.png", 2, 2, four);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/folder/shot.png"), std::string::npos);
    }
}

}  // namespace
}  // namespace quill::test
