/*
 * Estimates where a label's links fall without measuring a font. Estimate wraps the words of all
 * runs into lines, places the block by its anchor, then walks the lines from the top down and
 * hands each link word to Add, which joins neighbours into one box. Y grows upwards here, so lines
 * descend from yMax.
 */
#include "engine/ui/TextLinkBoxes.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// UTF-8 code points: what the fixed advance counts.
float Advance(const std::string& s, float size) {
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once. Three letters
    // at size 20 come to 3 * 20 * 0.55 = 33.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return float(n) * size * TextLinkBoxes::kAdvance;
}

// `style` points into the runs given to Estimate, and `x` is measured from the line's start,
// before alignment. `width` includes trailing spaces.
struct Piece {
    std::string text;
    const RichText::Style* style;
    float size, x, width;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0;
};

std::string Bare(const std::string& word) {
    const size_t end = word.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : word.substr(0, end + 1);
}

}  // namespace

std::vector<LinkBox> TextLinkBoxes::Estimate(const std::vector<RichText::Run>& runs,
                                             const Rect& rect, TextAnchor alignment,
                                             float pixelsPerUnit) {
    std::vector<Line> lines(1);
    for (const RichText::Run& run : runs) {
        const float size = std::max(1.0f, run.style.size * pixelsPerUnit);
        for (const std::string& word : RichText::Words(run.text)) {
            Line* line = &lines.back();
            if (word == "\n") {
                // A blank line has no word to give it a height, so it takes the size of the run
                // holding the newline.
                if (line->height == 0) line->height = size;
                lines.emplace_back();
                continue;
            }
            // Trailing spaces may hang over the edge: at size 20 and width 100, "hello " (66) and
            // "abc " fit, as 66 + 33 is 99. The first word of a line is never wrapped, however
            // long, and the half pixel absorbs rounding.
            if (!line->pieces.empty() &&
                line->width + Advance(Bare(word), size) > rect.width + 0.5f) {
                lines.emplace_back();
                line = &lines.back();
            }
            const float w = Advance(word, size);
            line->pieces.push_back({word, &run.style, size, line->width, w});
            line->width += w;
            line->height = std::max(line->height, size);
        }
    }
    float total = 0;
    for (Line& l : lines) {
        if (!l.pieces.empty()) {
            const Piece& p = l.pieces.back();
            // Takes the last word's trailing spaces off the line, so that centred and
            // right-aligned lines sit by their visible end.
            l.width -= p.width - Advance(Bare(p.text), p.size);
        }
        total += l.height;
    }
    const int a = int(alignment);
    // The anchors run in rows of three: MiddleRight is 5, which gives column 2 and row 1.
    const int column = a % 3, row = a / 3;
    float top = rect.yMax();
    if (row == 1) top = rect.yMax() - (rect.height - total) / 2;
    if (row == 2) top = rect.yMin() + total;

    std::vector<LinkBox> boxes;
    for (const Line& l : lines) {
        float left = rect.xMin();
        if (column == 1) left = rect.xMin() + (rect.width - l.width) / 2;
        if (column == 2) left = rect.xMax() - l.width;
        for (const Piece& p : l.pieces) {
            if (!p.style->link) continue;
            // A link's trailing space is no part of what a player sees as the link.
            const float w = Advance(Bare(p.text), p.size);
            // Words made only of spaces get no box of their own.
            if (w <= 0) continue;
            Add(boxes, p.style->linkId, {left + p.x, top - l.height, w, p.size});
        }
        top -= l.height;
    }
    return boxes;
}

void TextLinkBoxes::Add(std::vector<LinkBox>& boxes, const std::string& id, const Rect& piece) {
    if (!boxes.empty()) {
        LinkBox& last = boxes.back();
        const bool sameLine = std::abs(last.rect.yMax() - piece.yMax()) < 0.5f ||
                              (piece.yMin() < last.rect.yMax() && piece.yMax() > last.rect.yMin());
        // The gap allowed is the piece's height, enough to bridge the space left out between two
        // words. A link that wraps starts again lower down, so it gets one box per line.
        if (last.id == id && sameLine && piece.xMin() >= last.rect.xMin() &&
            piece.xMin() <= last.rect.xMax() + piece.height) {
            last.rect = Rect::MinMaxRect(last.rect.xMin(), std::min(last.rect.yMin(), piece.yMin()),
                                         std::max(last.rect.xMax(), piece.xMax()),
                                         std::max(last.rect.yMax(), piece.yMax()));
            return;
        }
    }
    boxes.push_back({id, piece});
}

}  // namespace quill
