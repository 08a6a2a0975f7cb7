/*
 * Lets ImGui draw joined right-to-left words by giving each glyph of a font face a character code
 * of its own. Load renders the glyphs and reserves rectangles, the atlas is then built, and Finish
 * copies the bitmaps in; the order matters, since a rectangle has no place before the build. Shape
 * turns a word into those codes with the HarfBuzz font made by Load, while Decode, IsRightToLeft
 * and Levels need no loaded face.
 */
#include "engine/window/ShapedScript.h"

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace quill {

namespace {

// Arabic, Syriac, Thaana, NKo and Hebrew letters, and the Arabic presentation forms.
bool RightToLeftCode(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

// Writes at most three bytes, enough for codes up to 0xFFFF and so for the private-use range.
// 0xE005 becomes EE 80 85.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

ShapedScript::~ShapedScript() {
    // Taken down in reverse order of creation: the HarfBuzz font holds a reference to the face,
    // and the face belongs to the library.
    if (font_) hb_font_destroy(static_cast<hb_font_t*>(font_));
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool ShapedScript::Load(ImFontAtlas& atlas, ImFont& font, float fontPixels) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(kFacePath, ec)) return false;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return false;
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, kFacePath, 0, &face)) return false;
    const long count = face->num_glyphs;
    // Every glyph index must map into the private-use range, so a face with more than 6399 glyphs
    // is refused.
    if (count <= 0 || kFirstCode + unsigned(count) > kLastCode) {
        FT_Done_Face(face);
        return false;
    }
    // The same em as the Latin face, whose line height is `fontPixels` (about 1.16 em).
    const FT_UInt em = FT_UInt(std::lround(fontPixels / 1.16f));
    // A line height of 29 gives an em of 25 pixels. The size has to be set before the HarfBuzz
    // font is created, because that takes its scale from the face.
    FT_Set_Pixel_Sizes(face, 0, em);
    face_ = face;
    font_ = hb_ft_font_create_referenced(face);
    glyphs_.resize(size_t(count));
    for (long g = 0; g < count; ++g) {
        Glyph& out = glyphs_[size_t(g)];
        // A glyph that fails to render keeps rect -1, which Finish skips; the others still load.
        if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        out.width = int(bm.width);
        out.height = int(bm.rows);
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        // FreeType gives advances in 64ths of a pixel, so 640 is 10 pixels.
        out.advance = float(slot->advance.x) / 64.0f;
        // The bitmap is copied because the next FT_Load_Glyph reuses the slot. It goes row by row,
        // as `pitch` can be larger than the width.
        out.pixels.resize(size_t(out.width) * size_t(out.height));
        for (int y = 0; y < out.height; ++y)
            std::copy_n(bm.buffer + y * bm.pitch, out.width, out.pixels.begin() + y * out.width);
        // Empty glyphs (spaces, joiners) still need an advance; the atlas wants a pixel.
        out.rect = atlas.AddCustomRectFontGlyph(
            &font, ImWchar(kFirstCode + unsigned(g)), std::max(1, out.width),
            std::max(1, out.height), out.advance, ImVec2(float(out.left), float(-out.top)));
    }
    return true;
}

void ShapedScript::Finish(ImFontAtlas& atlas, ImFont& font) {
    if (!face_) return;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // Row by row again, since the atlas is wider than the glyph. A blank glyph has height 0 and
    // copies nothing into its reserved pixel.
    for (const Glyph& g : glyphs_) {
        if (g.rect < 0) continue;
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(g.rect);
        for (int y = 0; y < g.height; ++y)
            std::copy_n(g.pixels.begin() + y * g.width, g.width,
                        pixels + (r->Y + y) * width + r->X);
    }
    // Offsets were given from the baseline; ImGui's run from the top of the line.
    for (ImFontGlyph& g : font.Glyphs) {
        // Only this face's codes move; the other glyphs in the font already count from the top of
        // the line. With an ascent of 20, a glyph reaching 15 above the baseline goes from Y0 =
        // -15 to 5.
        if (g.Codepoint < kFirstCode || g.Codepoint > kLastCode) continue;
        g.Y0 += font.Ascent;
        g.Y1 += font.Ascent;
    }
    // The bitmaps now live in the atlas, and shaping needs only the HarfBuzz font.
    glyphs_.clear();
    glyphs_.shrink_to_fit();
}

std::u32string ShapedScript::Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and the mask strips its marker bits: C3 A9 has n = 2,
        // keeps 3 from the first byte and gives 3 << 6 | 0x29 = 0xE9. A sequence cut off by the
        // end of the text stops there instead of reading past it.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

bool ShapedScript::IsRightToLeft(std::string_view utf8) {
    for (char32_t c : Decode(utf8))
        if (RightToLeftCode(c)) return true;
    return false;
}

std::string ShapedScript::Shape(std::string_view word) const {
    // Without a loaded face the word comes back unchanged.
    if (!font_) return std::string(word);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, word.data(), int(word.size()), 0, int(word.size()));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(static_cast<hb_font_t*>(font_), buf, nullptr, 0);
    unsigned n = 0;
    // After shaping, `codepoint` holds a glyph index rather than a character, so glyph 5 is
    // written as 0xE005, the code Load gave it.
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    std::string out;
    // A right-to-left run comes out of HarfBuzz already in drawing order, left to right.
    for (unsigned i = 0; i < n; ++i) AppendUtf8(out, kFirstCode + info[i].codepoint);
    hb_buffer_destroy(buf);
    return out;
}

std::vector<int> ShapedScript::Levels(const std::u32string& paragraph) {
    const auto len = FriBidiStrIndex(paragraph.size());
    std::vector<int> out(paragraph.size(), 0);
    if (len == 0) return out;
    std::vector<FriBidiChar> text(paragraph.begin(), paragraph.end());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> levels(paragraph.size());
    fribidi_get_bidi_types(text.data(), len, types.data());
    fribidi_get_bracket_types(text.data(), len, types.data(), brackets.data());
    // A neutral base lets FriBidi pick the direction from the first strong letter. If the analysis
    // fails, all levels stay 0, plain left to right.
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                             levels.data()))
        return out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = levels[i];
    return out;
}

}  // namespace quill
