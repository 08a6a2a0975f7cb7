#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiGraphics.h"
#include "engine/window/TextLayout.h"
#include "engine/window/ShapedScript.h"

struct ImDrawData;
struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace quill {

// Draws the UI into Dear ImGui's background draw list (shapes and text only, no ImGui
// widgets): images as coloured quads cut by their fill, texts with their rich-text runs in the
// default ImGui face scaled to their sizes, in UiGraphics order. Owns the ImGui context; needs
// no window or GL, so tests read the draw lists it makes.
class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // One frame of the UI on a screen of that size; the data lives until the next Paint.
    ImDrawData* Paint(const std::vector<UiGraphics::Item>& items, int screenWidth, int screenHeight,
                      float seconds);

    // A message drawn over everything until it is cleared ("" clears): a content error the
    // player must see, since the scene it broke shows nothing.
    void SetNotice(std::string text) { notice_ = std::move(text); }
    const std::string& notice() const { return notice_; }

    // The font atlas the renderer uploads (RGBA, 8 bits a channel).
    void FontPixels(unsigned char** pixels, int* width, int* height) const;
    void SetFontTexture(void* textureId);
    ImFont* font() const { return font_; }

    // The face is in the atlas twice: at 13 px, which small texts use, and doubled, which
    // larger ones scale (either is crisper than the other scaled that far).
    static constexpr float kSmallPixels = 13;
    static constexpr float kLargePixels = 26;
    // DejaVu Sans (Debian's fonts-dejavu-core), with Latin and Cyrillic; ImGui's built-in
    // ASCII face when it is missing.
    static constexpr const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static std::string FacePath();  // kFacePath when it is there, else ""
    bool hasTtfFace() const { return ttf_; }
    // Arabic shaping (Noto Sans Arabic from fonts-noto-core); not loaded without the face.
    const ShapedScript& script() const { return script_; }

private:
    void PaintImage(ImDrawList& list, const UiGraphics::Item& item, float screenHeight) const;
    void PaintText(ImDrawList& list, const UiGraphics::Item& item, float screenHeight) const;
    void PaintLinkPiece(ImDrawList& list, const TextLayout::Piece& p, float screenHeight,
                        std::vector<LinkBox>& links) const;
    void PaintNotice(float screenWidth) const;

    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;  // the large one; layout measures with it
    ImFont* small_ = nullptr;
    bool ttf_ = false;
    ShapedScript script_;
    std::string notice_;
};

}  // namespace quill
