#pragma once
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace quill {

// Arabic for the UI: letters joined into their contextual forms by HarfBuzz from Noto Sans
// Arabic (FreeType), and words put in right-to-left order by FriBiDi. Each glyph of the face
// sits in the UI's font atlas as a private-use code point (kFirstCode + glyph index), so a shaped
// word is a string ImGui draws like any other with the face it was added to.
class ShapedScript {
public:
    static constexpr const char* kFacePath =
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
    static constexpr unsigned kFirstCode = 0xE000;
    static constexpr unsigned kLastCode = 0xF8FF;

    ShapedScript() = default;
    ~ShapedScript();
    ShapedScript(const ShapedScript&) = delete;
    ShapedScript& operator=(const ShapedScript&) = delete;

    // Renders every glyph of the face for `font` (the atlas face of `fontPixels` line height)
    // and reserves its place in the atlas; call before the atlas is built. False (and nothing
    // added) when the face or its libraries are missing.
    bool Load(ImFontAtlas& atlas, ImFont& font, float fontPixels);
    // After the atlas is built: copies the glyphs into its pixels and sets them on the baseline.
    void Finish(ImFontAtlas& atlas, ImFont& font);
    bool loaded() const { return face_ != nullptr; }

    // Whether a text holds letters of a right-to-left script.
    static bool IsRightToLeft(std::string_view utf8);
    // One word (no spaces) in reading order, as the glyph string to draw, left to right.
    std::string Shape(std::string_view word) const;
    // The bidirectional embedding level of each code point of a paragraph (odd: right to left),
    // with the paragraph's direction taken from its first strong letter.
    static std::vector<int> Levels(const std::u32string& paragraph);
    // UTF-8 to code points.
    static std::u32string Decode(std::string_view utf8);

private:
    struct Glyph {
        int width = 0, height = 0, left = 0, top = 0;
        float advance = 0;
        std::vector<unsigned char> pixels;
        int rect = -1;
    };
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    void* font_ = nullptr;     // hb_font_t
    std::vector<Glyph> glyphs_;
};

}  // namespace quill
