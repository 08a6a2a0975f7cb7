#include "engine/window/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/ui/TextLinkBoxes.h"
#include "engine/window/ImageFill.h"
#include "engine/window/TextLayout.h"
#include "engine/window/VectorSprites.h"

namespace quill {

namespace {

// Latin-1, Latin Extended-A and -B, general punctuation (dashes, quotes, ellipsis) and Cyrillic:
// the letters the game's texts and its translations use. Zero-terminated pairs.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x024F, 0x0400, 0x052F,
                                0x2010, 0x2027, 0x20AC, 0x20AC, 0};

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

UiPainter::UiPainter() {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    io.LogFilename = nullptr;
    io.BackendRendererName = "quill_gl3";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    const std::string face = FacePath();
    if (!face.empty()) {
        // Not pixel-snapped: both sizes then advance in proportion, so either fits the layout
        // measured with the large one.
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = false;
        font_ = io.Fonts->AddFontFromFileTTF(face.c_str(), kLargePixels, &cfg, kGlyphRanges);
        if (font_)
            small_ = io.Fonts->AddFontFromFileTTF(face.c_str(), kSmallPixels, &cfg, kGlyphRanges);
        ttf_ = font_ && small_;
        if (ttf_ && !script_.Load(*io.Fonts, *font_, kLargePixels))
            Debug::LogWarning(std::string("ui: no font at ") + ShapedScript::kFacePath +
                              " (fonts-noto-core); Arabic texts will not show");
        if (!ttf_) {
            Debug::LogWarning("ui: could not read the font " + face + "; using the built-in face");
            io.Fonts->Clear();
            font_ = small_ = nullptr;
        }
    } else {
        Debug::LogWarning(std::string("ui: no font at ") + kFacePath +
                          " (fonts-dejavu-core); texts outside ASCII will not show");
    }
    if (!font_) {
        ImFontConfig cfg;
        cfg.OversampleH = cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        cfg.SizePixels = kLargePixels;
        font_ = io.Fonts->AddFontDefault(&cfg);
        cfg.SizePixels = kSmallPixels;
        small_ = io.Fonts->AddFontDefault(&cfg);
    }
    io.Fonts->Build();
    if (ttf_) script_.Finish(*io.Fonts, *font_);
}

std::string UiPainter::FacePath() {
    std::error_code ec;
    return std::filesystem::is_regular_file(kFacePath, ec) ? std::string(kFacePath) : std::string();
}

UiPainter::~UiPainter() {
    ImGui::DestroyContext(context_);
}

void UiPainter::FontPixels(unsigned char** pixels, int* width, int* height) const {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(pixels, width, height);
}

void UiPainter::SetFontTexture(void* textureId) {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().Fonts->SetTexID(textureId);
}

ImDrawData* UiPainter::Paint(const std::vector<UiGraphics::Item>& items, int screenWidth,
                             int screenHeight, float seconds) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(std::max(1, screenWidth)), float(std::max(1, screenHeight)));
    io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Fills are cut into pieces that share edges; anti-aliased fringes would show the seams.
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (const UiGraphics::Item& item : items) {
        if (item.kind == UiGraphics::Item::Kind::Image)
            PaintImage(list, item, float(screenHeight));
        else
            PaintText(list, item, float(screenHeight));
    }
    if (!notice_.empty()) PaintNotice(float(screenWidth));
    ImGui::Render();
    return ImGui::GetDrawData();
}

void UiPainter::PaintNotice(float screenWidth) const {
    // A dark band at the top with the message wrapped in it, over the UI.
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float margin = 16, size = kSmallPixels * 1.5f;
    const float wrap = std::max(100.0f, screenWidth - 2 * margin);
    const ImVec2 text = font_->CalcTextSizeA(size, FLT_MAX, wrap, notice_.c_str());
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screenWidth, text.y + 2 * margin),
                       IM_COL32(40, 0, 0, 230));
    list.AddText(font_, size, ImVec2(margin, margin), IM_COL32(255, 220, 200, 255), notice_.c_str(),
                 nullptr, wrap);
}

void UiPainter::PaintImage(ImDrawList& list, const UiGraphics::Item& item,
                           float screenHeight) const {
    if (item.color.a <= 0) return;
    if (VectorSprites::Has(item.sprite)) {
        std::array<Vector2, 4> corners;
        for (int i = 0; i < 4; ++i)
            corners[i] = {item.corners[i].x, screenHeight - item.corners[i].y};
        VectorSprites::Draw(list, item.sprite, corners, ToImColor(item.color));
        return;
    }
    std::vector<ImageFill::Polygon> shape;
    if (item.imageType == Image::Type::Filled)
        shape =
            ImageFill::Shape(item.fillMethod, item.fillOrigin, item.fillAmount, item.fillClockwise);
    else
        shape = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    // Unit square to screen through the corners (bottom-left, top-left, top-right, ...), so
    // rotated and scaled images keep their shape; ImGui's y runs down.
    const Vector2 o = item.corners[0];
    const Vector2 u = item.corners[3] - o, v = item.corners[1] - o;
    const ImU32 col = ToImColor(item.color);
    std::vector<ImVec2> pts;
    for (const ImageFill::Polygon& poly : shape) {
        pts.clear();
        for (const Vector2& p : poly) {
            const Vector2 s = o + u * p.x + v * p.y;
            pts.emplace_back(s.x, screenHeight - s.y);
        }
        list.AddConvexPolyFilled(pts.data(), int(pts.size()), col);
    }
}

void UiPainter::PaintText(ImDrawList& list, const UiGraphics::Item& item,
                          float screenHeight) const {
    std::vector<LinkBox> links;
    for (const TextLayout::Piece& p : TextLayout::Lay(item.runs, item.screenRect, item.alignment,
                                                      item.pixelsPerUnit, *font_, &script_)) {
        if (p.style.link) PaintLinkPiece(list, p, screenHeight, links);
        if (p.style.color.a <= 0) continue;
        const ImU32 col = ToImColor(p.style.color);
        const ImVec2 at(p.topLeft.x, screenHeight - p.topLeft.y);
        const char* b = p.text.data();
        const char* e = b + p.text.size();
        // Both sizes advance alike (in proportion), so either fits the layout.
        ImFont* face =
            p.shaped || p.pixelSize >= (kSmallPixels + kLargePixels) / 2 ? font_ : small_;
        list.AddText(face, p.pixelSize, at, col, b, e);
        // The face has no bold cut here: a second pass a little to the right stands in.
        if (p.style.bold) {
            const float dx = std::max(1.0f, p.pixelSize / 20);
            list.AddText(face, p.pixelSize, ImVec2(at.x + dx, at.y), col, b, e);
        }
    }
    // The links' hit boxes are where they were drawn, so a tap finds what the player sees.
    // (A label without links keeps nothing: its estimate is empty too.)
    if (links.empty()) return;
    if (const auto* text = dynamic_cast<const Text*>(item.graphic))
        text->SetDrawnLinkBoxes(text->text, item.screenRect, std::move(links));
}

void UiPainter::PaintLinkPiece(ImDrawList& list, const TextLayout::Piece& p, float screenHeight,
                               std::vector<LinkBox>& links) const {
    // Spaces after the link's last word are not part of it.
    const size_t end = p.text.find_last_not_of(' ');
    if (end == std::string::npos) return;
    const char* b = p.text.data();
    const float width = font_->CalcTextSizeA(p.pixelSize, FLT_MAX, 0, b, b + end + 1).x;
    TextLinkBoxes::Add(links, p.style.linkId,
                       {p.topLeft.x, p.topLeft.y - p.pixelSize, width, p.pixelSize});
    if (p.style.color.a <= 0) return;
    // Link text is underlined, in its own colour.
    const float y = screenHeight - p.topLeft.y + p.pixelSize * 0.95f;
    list.AddLine(ImVec2(p.topLeft.x, y), ImVec2(p.topLeft.x + width, y), ToImColor(p.style.color),
                 std::max(1.0f, p.pixelSize / 16));
}

}  // namespace quill
