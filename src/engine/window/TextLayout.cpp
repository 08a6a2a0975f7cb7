#include "engine/window/TextLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace quill {

namespace {

struct Line {
    std::vector<TextLayout::Piece> pieces;
    float width = 0;
    float height = 0;
};

float Measure(const ImFont& font, float size, const std::string& s) {
    return font.CalcTextSizeA(size, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
}

// Words with the spaces after them, and "\n" on its own.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
            out.emplace_back("\n");
        } else if (c == ' ') {
            cur += c;
            if (i + 1 < text.size() && text[i + 1] != ' ') {
                out.push_back(std::move(cur));
                cur.clear();
            }
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// How much the text must shrink so its widest word fits the width (1 when it fits): a label in
// a language with longer words stays inside its button instead of spilling over its neighbours.
float FitScale(const std::vector<RichText::Run>& runs, float width, float pixelsPerUnit,
               const ImFont& font) {
    float widest = 0;
    for (const RichText::Run& run : runs) {
        const float size = std::max(1.0f, run.style.size * pixelsPerUnit * TextLayout::kFontScale);
        for (const std::string& word : Words(run.text)) {
            const std::string bare = word.substr(0, word.find_last_not_of(' ') + 1);
            widest = std::max(widest, Measure(font, size, bare));
        }
    }
    if (width <= 0 || widest <= width) return 1;
    return std::max(TextLayout::kSmallestFit, width / widest);
}

}  // namespace

std::vector<TextLayout::Piece> TextLayout::Lay(const std::vector<RichText::Run>& runs,
                                               const Rect& rect, TextAnchor alignment,
                                               float pixelsPerUnit, const ImFont& font) {
    std::vector<Line> lines(1);
    const float wrap = rect.width;
    const float fit = FitScale(runs, wrap, pixelsPerUnit, font);
    for (const RichText::Run& run : runs) {
        const float size = std::max(1.0f, run.style.size * pixelsPerUnit * kFontScale * fit);
        for (const std::string& word : Words(run.text)) {
            Line* line = &lines.back();
            if (word == "\n") {
                if (line->height == 0) line->height = size;
                lines.emplace_back();
                continue;
            }
            // Trailing spaces do not count against the width a word must fit in.
            std::string bare = word.substr(0, word.find_last_not_of(' ') + 1);
            const float bareWidth = Measure(font, size, bare);
            if (!line->pieces.empty() && line->width + bareWidth > wrap + 0.5f) {
                lines.emplace_back();
                line = &lines.back();
            }
            const float w = Measure(font, size, word);
            // Neighbouring words of one run on one line are drawn as one piece.
            Piece* last = line->pieces.empty() ? nullptr : &line->pieces.back();
            if (last && last->style == run.style) {
                last->text += word;
                last->width += w;
            } else {
                line->pieces.push_back({word, run.style, size, {}, w});
            }
            line->width += w;
            line->height = std::max(line->height, size);
        }
    }
    while (!lines.empty() && lines.back().pieces.empty() && lines.back().height == 0)
        lines.pop_back();

    float total = 0;
    for (Line& l : lines) {
        // Trailing spaces are not part of the width that is aligned.
        if (!l.pieces.empty()) {
            Piece& p = l.pieces.back();
            const std::string bare = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
            l.width -= p.width - Measure(font, p.pixelSize, bare);
        }
        total += l.height;
    }
    const int a = int(alignment);
    const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    float top = rect.yMax();
    if (row == 1) top = rect.yMax() - (rect.height - total) / 2;
    if (row == 2) top = rect.yMin() + total;

    std::vector<Piece> out;
    for (Line& l : lines) {
        float x = rect.xMin();
        if (column == 1) x = rect.xMin() + (rect.width - l.width) / 2;
        if (column == 2) x = rect.xMax() - l.width;
        for (Piece& p : l.pieces) {
            // Smaller runs sit on the line's baseline, not at its top.
            p.topLeft = {x, top - (l.height - p.pixelSize)};
            x += p.width;
            out.push_back(std::move(p));
        }
        top -= l.height;
    }
    return out;
}

}  // namespace quill
