/*
 * Breaks styled text into lines that fit a rectangle and returns positioned pieces, with y growing
 * upward. Lay handles text without right-to-left letters itself, merging neighbouring words of one
 * style; when a loaded script is given and such letters occur, LayBidi takes the whole text and
 * keeps words and spaces apart so they can be reordered. Both shrink the text for an over-wide
 * word, fill lines greedily, then align the block by its total height and each line by its own
 * width. Nothing is kept between calls.
 */
#include "engine/window/TextLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "engine/window/ShapedScript.h"

namespace quill {

namespace {

// A line being filled; its height is the largest font size on it.
struct Line {
    std::vector<TextLayout::Piece> pieces;
    float width = 0;
    float height = 0;
};

// FLT_MAX turns ImGui's own limit off, so this is the width on a single line.
float Measure(const ImFont& font, float size, const std::string& s) {
    return font.CalcTextSizeA(size, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
}

// How much the text must shrink so its widest word fits the width (1 when it fits): a label in
// a language with longer words stays inside its button instead of spilling over its neighbours.
float FitScale(const std::vector<RichText::Run>& runs, float width, float pixelsPerUnit,
               const ImFont& font) {
    float widest = 0;
    for (const RichText::Run& run : runs) {
        const float size = std::max(1.0f, run.style.size * pixelsPerUnit * TextLayout::kFontScale);
        for (const std::string& word : RichText::Words(run.text)) {
            // For a word of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, so
            // `bare` is empty and measures nothing.
            const std::string bare = word.substr(0, word.find_last_not_of(' ') + 1);
            widest = std::max(widest, Measure(font, size, bare));
        }
    }
    if (width <= 0 || widest <= width) return 1;
    // A widest word of 200 in a width of 160 gives 0.8. The scale stops at kSmallestFit, so a very
    // long word can still stick out. A width of zero or less leaves the text at full size.
    return std::max(TextLayout::kSmallestFit, width / widest);
}

// One word or one space of a right-to-left text, with where it sits in its paragraph.
struct Token {
    std::string text;  // what is drawn: the shaped glyphs, or the word itself
    RichText::Style style;
    float size = 0, width = 0;
    bool space = false, newline = false, shaped = false;
    int level = 0;
};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one for each code point.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Words, spaces and line breaks of the runs, each word shaped when it holds right-to-left
// letters, each token with the embedding level of its paragraph's bidirectional analysis.
std::vector<Token> Tokens(const std::vector<RichText::Run>& runs, float pixelsPerUnit,
                          const ImFont& font, const ShapedScript& script) {
    std::vector<Token> tokens;
    std::string paragraph;
    size_t firstOfParagraph = 0;
    std::vector<size_t> starts;  // code point offset of each token in its paragraph
    // Levels depend on the whole paragraph, so they are filled in once its text is complete. A
    // token takes the level of its first code point. `starts` runs parallel to `tokens`, which is
    // why line breaks get an entry too.
    auto endParagraph = [&] {
        const std::vector<int> levels = ShapedScript::Levels(ShapedScript::Decode(paragraph));
        for (size_t i = firstOfParagraph; i < tokens.size(); ++i)
            if (!tokens[i].newline && starts[i] < levels.size())
                tokens[i].level = levels[starts[i]];
        paragraph.clear();
        firstOfParagraph = tokens.size();
    };
    for (const RichText::Run& run : runs) {
        const float size = std::max(1.0f, run.style.size * pixelsPerUnit * TextLayout::kFontScale);
        size_t i = 0;
        while (i < run.text.size()) {
            Token t;
            t.style = run.style;
            t.size = size;
            const char c = run.text[i];
            std::string piece;
            if (c == '\n' || c == ' ') {
                piece = std::string(1, c);
                ++i;
            } else {
                const size_t end = run.text.find_first_of(" \n", i);
                piece = run.text.substr(i, end == std::string::npos ? std::string::npos : end - i);
                i += piece.size();
            }
            // Taken before the piece is appended, so it is the offset where the piece begins. It
            // counts code points, as Levels does, and not bytes.
            starts.push_back(CodePoints(paragraph));
            if (c == '\n') {
                t.newline = true;
                tokens.push_back(t);
                endParagraph();
                continue;
            }
            // The paragraph collects the original text, not the shaped glyphs, whose private-use
            // codes would tell FriBidi nothing about direction.
            paragraph += piece;
            t.space = c == ' ';
            t.shaped = !t.space && ShapedScript::IsRightToLeft(piece);
            t.text = t.shaped ? script.Shape(piece) : piece;
            t.width = Measure(font, size, t.text);
            tokens.push_back(std::move(t));
        }
    }
    // The last paragraph usually has no line break to close it.
    endParagraph();
    return tokens;
}

std::vector<TextLayout::Piece> LayBidi(const std::vector<RichText::Run>& runs, const Rect& rect,
                                       TextAnchor alignment, float pixelsPerUnit,
                                       const ImFont& font, const ShapedScript& script) {
    std::vector<Token> tokens = Tokens(runs, pixelsPerUnit, font, script);
    float widest = 0;
    for (const Token& t : tokens)
        if (!t.space) widest = std::max(widest, t.width);
    // One factor for all tokens keeps their sizes in proportion. The widths are scaled rather than
    // measured again.
    if (rect.width > 0 && widest > rect.width) {
        const float fit = std::max(TextLayout::kSmallestFit, rect.width / widest);
        for (Token& t : tokens) {
            t.size *= fit;
            t.width *= fit;
        }
    }
    // Lines in reading order; a line break or a word that does not fit starts the next.
    std::vector<std::vector<Token>> lines(1);
    std::vector<float> widths(1, 0), heights(1, 0);
    for (Token& t : tokens) {
        if (t.newline) {
            // An empty line takes its height from the line break's own font size.
            if (heights.back() == 0) heights.back() = t.size;
            lines.emplace_back();
            widths.push_back(0);
            heights.push_back(0);
            continue;
        }
        // A word too wide for any line still goes on an empty one, so the loop always moves on.
        // The half pixel absorbs rounding in the summed widths.
        if (!t.space && !lines.back().empty() && widths.back() + t.width > rect.width + 0.5f) {
            lines.emplace_back();
            widths.push_back(0);
            heights.push_back(0);
        }
        if (t.space && lines.back().empty()) continue;  // no space starts a line
        widths.back() += t.width;
        heights.back() = std::max(heights.back(), t.size);
        lines.back().push_back(std::move(t));
    }
    float total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Trailing spaces go while the line is still in reading order; once it is reversed they
        // would stand at its left and shift the text.
        while (!lines[i].empty() && lines[i].back().space) {
            widths[i] -= lines[i].back().width;
            lines[i].pop_back();
        }
        total += heights[i];
    }
    // The anchor counts row by row from the upper left: 5 is row 1, column 2, so middle right.
    const int a = int(alignment);
    const int column = a % 3, row = a / 3;
    float top = rect.yMax();
    if (row == 1) top = rect.yMax() - (rect.height - total) / 2;
    if (row == 2) top = rect.yMin() + total;
    std::vector<TextLayout::Piece> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<Token>& line = lines[i];
        // Reverse every run of tokens at or above each odd level, highest level first.
        int highest = 0, lowestOdd = 99;
        // Without an odd level lowestOdd stays 99 and the loop below does not run, which leaves a
        // plain left-to-right line as it is.
        for (const Token& t : line) {
            highest = std::max(highest, t.level);
            if (t.level % 2) lowestOdd = std::min(lowestOdd, t.level);
        }
        // Tokens a b c d with levels 1 1 2 2 become a b d c at level 2 and c d b a at level 1: the
        // line reads from the right, while c and d, a left-to-right phrase inside it, keep their
        // own order.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (size_t b = 0; b < line.size();) {
                if (line[b].level < level) {
                    ++b;
                    continue;
                }
                size_t e = b;
                while (e < line.size() && line[e].level >= level) ++e;
                std::reverse(line.begin() + long(b), line.begin() + long(e));
                b = e;
            }
        }
        float x = rect.xMin();
        if (column == 1) x = rect.xMin() + (rect.width - widths[i]) / 2;
        if (column == 2) x = rect.xMax() - widths[i];
        for (Token& t : line) {
            TextLayout::Piece p;
            p.text = std::move(t.text);
            p.style = t.style;
            p.pixelSize = t.size;
            p.topLeft = {x, top - (heights[i] - t.size)};
            p.width = t.width;
            p.shaped = t.shaped;
            x += t.width;
            out.push_back(std::move(p));
        }
        top -= heights[i];
    }
    return out;
}

}  // namespace

std::vector<TextLayout::Piece> TextLayout::Lay(const std::vector<RichText::Run>& runs,
                                               const Rect& rect, TextAnchor alignment,
                                               float pixelsPerUnit, const ImFont& font,
                                               const ShapedScript* script) {
    // A single right-to-left run sends all the runs to LayBidi, because the order on a line
    // depends on its neighbours.
    if (script && script->loaded())
        for (const RichText::Run& run : runs)
            if (ShapedScript::IsRightToLeft(run.text))
                return LayBidi(runs, rect, alignment, pixelsPerUnit, font, *script);
    std::vector<Line> lines(1);
    const float wrap = rect.width;
    // The fit is worked out over all runs first, so the whole text shrinks together and not just
    // the run with the long word.
    const float fit = FitScale(runs, wrap, pixelsPerUnit, font);
    for (const RichText::Run& run : runs) {
        const float size = std::max(1.0f, run.style.size * pixelsPerUnit * kFontScale * fit);
        for (const std::string& word : RichText::Words(run.text)) {
            Line* line = &lines.back();
            if (word == "\n") {
                if (line->height == 0) line->height = size;
                lines.emplace_back();
                continue;
            }
            // Trailing spaces do not count against the width a word must fit in.
            std::string bare = word.substr(0, word.find_last_not_of(' ') + 1);
            const float bareWidth = Measure(font, size, bare);
            // The first word of a line is placed even if it is too wide; wrapping it would only
            // leave an empty line behind.
            if (!line->pieces.empty() && line->width + bareWidth > wrap + 0.5f) {
                lines.emplace_back();
                line = &lines.back();
            }
            // The full width, with its trailing spaces, moves the next word along, although only
            // the bare width decided the wrap.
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
    // Drops the unused line at the end, left by empty text or a final line break, so that it does
    // not count as one. Blank lines in between have a height and stay.
    while (!lines.empty() && lines.back().pieces.empty() && lines.back().height == 0)
        lines.pop_back();

    float total = 0;
    for (Line& l : lines) {
        // Trailing spaces are not part of the width that is aligned.
        if (!l.pieces.empty()) {
            Piece& p = l.pieces.back();
            const std::string bare = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
            // Only the line's width shrinks: a last piece 105 wide that measures 100 without its
            // space takes 5 off, so right-aligned text ends exactly at the edge.
            l.width -= p.width - Measure(font, p.pixelSize, bare);
        }
        total += l.height;
    }
    const int a = int(alignment);
    const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    float top = rect.yMax();
    // With yMax 100, height 100 and 40 of text, the first line starts at 100 - 30 = 70. Text
    // taller than the rectangle sticks out equally above and below.
    if (row == 1) top = rect.yMax() - (rect.height - total) / 2;
    // Starting `total` above the bottom edge puts the end of the last line on it.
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
        // `top` is the upper edge of the next line, and lower means a smaller y.
        top -= l.height;
    }
    return out;
}

}  // namespace quill
