/*
 * Turns tagged text into a grid of equal cells and tells which character or link lies under a
 * point. Parse strips the tags and records characters and link spans; Layout then gives the
 * characters rows and columns, so it must run second. The point queries work out a row and column
 * from the box and look them up in the rows, without changing anything.
 */
#include "packages/textlinks/RichTextLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <string_view>

namespace quill {

namespace {

// Tags a rich-text label understands; anything else between '<' and '>' is shown as written.
constexpr std::array<std::string_view, 36> kTags = {
    "b",         "i",         "u",         "s",       "color",       "size",
    "link",      "font",      "material",  "mark",    "sup",         "sub",
    "align",     "alpha",     "cspace",    "indent",  "line-height", "line-indent",
    "lowercase", "uppercase", "smallcaps", "allcaps", "nobr",        "noparse",
    "voffset",   "width",     "rotate",    "style",   "gradient",    "br",
    "sprite",    "pos",       "margin",    "mspace",  "space",       "page"};

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// Judges by the first byte alone, so callers cap the result at the bytes left in case the text
// ends inside a character.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray continuation byte counts as one character
}

// The value after '=' in a tag body, without matching quotes: link="id", link='id', link=id.
std::string TagValue(const std::string& body) {
    size_t eq = body.find('=');
    if (eq == std::string::npos) return "";
    std::string v = Trim(std::string_view(body).substr(eq + 1));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

// The cell size is set before Layout needs it for wrapping. Font size 36 gives cells 18 wide and
// 43.2 high.
RichTextLayout::RichTextLayout(const std::string& richText, float fontSize, Rect box, bool wrap)
    : box_(box), cell_(fontSize * kCellWidth), line_(fontSize * kLineHeight) {
    Parse(richText);
    Layout(wrap);
}

void RichTextLayout::Parse(const std::string& rich) {
    // Lowering works byte by byte, so an index found in this copy is valid in `rich` too.
    const std::string lowered = Lower(rich);
    int openLink = -1;
    auto append = [&](std::string_view ch) {
        plain_.append(ch);
        Char c;
        c.link = openLink;
        c.space = ch == " " || ch == "\t";
        c.lineBreak = ch == "\n";
        chars_.push_back(c);
    };
    auto appendLiteral = [&](std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            size_t len = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
            append(text.substr(i, len));
            i += len;
        }
    };
    auto closeLink = [&] {
        if (openLink >= 0) links_[openLink].last = int(chars_.size());
        openLink = -1;
    };

    size_t i = 0;
    while (i < rich.size()) {
        if (rich[i] == '<') {
            size_t end = rich.find('>', i + 1);
            if (end != std::string::npos) {
                std::string body = rich.substr(i + 1, end - i - 1);
                bool closing = !body.empty() && body[0] == '/';
                std::string inner = closing ? body.substr(1) : body;
                // The name ends at the first '=', space or tab, so link="a" gives "link"; the
                // slash of a closing tag is already gone.
                std::string name = Lower(Trim(inner.substr(0, inner.find_first_of("= \t"))));
                bool known = (!name.empty() && name[0] == '#') ||
                             std::find(kTags.begin(), kTags.end(), name) != kTags.end();
                if (known) {
                    i = end + 1;
                    if (name == "link") {
                        // Opening a link also ends the one before it, so spans never nest and a
                        // character has at most one link.
                        closeLink();
                        if (!closing) {
                            links_.push_back({TagValue(inner), int(chars_.size()), 0});
                            openLink = int(links_.size()) - 1;
                        }
                    } else if (name == "br" && !closing) {
                        append("\n");
                    } else if (name == "sprite" && !closing) {
                        append("\xEF\xBF\xBC");  // U+FFFC stands in for the inline image
                    } else if (name == "noparse" && !closing) {
                        // The contents skip tag handling until the closing tag, in upper or lower
                        // case. That tag is 10 bytes long; without one the rest of the text is
                        // literal, and the min keeps `i` from passing the end.
                        size_t stop = lowered.find("</noparse>", i);
                        if (stop == std::string::npos) stop = rich.size();
                        appendLiteral(std::string_view(rich).substr(i, stop - i));
                        i = std::min(rich.size(), stop + 10);
                    }
                    continue;
                }
            }
        }
        // For an unknown or unfinished tag only the '<' is added here; the rest follows as
        // ordinary characters.
        size_t len = std::min(Utf8Length(static_cast<unsigned char>(rich[i])), rich.size() - i);
        append(std::string_view(rich).substr(i, len));
        i += len;
    }
    // A link that was never closed runs to the end of the text.
    closeLink();
}

void RichTextLayout::Layout(bool wrap) {
    // A box 180 wide with 18-wide cells holds 10 columns; the small slack keeps rounding from
    // making that 9. At least one column is kept, since a row without room could never take a
    // character.
    const int maxColumns = wrap && box_.width > 0 && cell_ > 0
                               ? std::max(1, int(std::floor(box_.width / cell_ + 1e-4f)))
                               : INT_MAX;
    const int n = int(chars_.size());
    if (n == 0) return;
    int i = 0;
    // One hard line (up to a line break) at a time, a run of spaces or a word at a time.
    while (true) {
        rows_.emplace_back();
        int col = 0;
        // Tells a wrapped row from the start of a hard line, whose leading spaces do keep their
        // cells.
        bool continued = false;
        auto newRow = [&] {
            rows_.emplace_back();
            col = 0;
            continued = true;
        };
        auto place = [&](int ci) {
            chars_[ci].line = int(rows_.size()) - 1;
            chars_[ci].column = col++;
            rows_.back().push_back(ci);
        };
        while (i < n && !chars_[i].lineBreak) {
            const bool space = chars_[i].space;
            int j = i;
            while (j < n && !chars_[j].lineBreak && chars_[j].space == space) ++j;
            if (space) {
                // Spaces that would start a wrapped line or pass the right edge take no cell.
                for (int k = i; k < j; ++k)
                    if (!(continued && col == 0) && col < maxColumns) place(k);
            } else {
                // With 10 columns, "hello world" has used 6 when the 5 letters of "world" come up;
                // 11 is too many, so the word moves down whole.
                if (col > 0 && col + (j - i) > maxColumns) newRow();
                for (int k = i; k < j; ++k) {
                    // Reached only by a word longer than a row: 12 letters in 10 columns become 10
                    // and 2.
                    if (col >= maxColumns) newRow();
                    place(k);
                }
            }
            i = j;
        }
        // The test comes after the row is added, so text that ends in a line break has an empty
        // last row, and "a\n" counts two lines.
        if (i >= n) break;
        ++i;  // the line break itself takes no cell
    }
    lines_ = int(rows_.size());
}

int RichTextLayout::CharacterAt(Vector2 p) const {
    if (cell_ <= 0 || line_ <= 0) return -1;
    const float dx = p.x - box_.xMin();
    const float dy = box_.yMax() - p.y;
    // The top edge (dy of 0) belongs to no cell. With 43.2-high lines, a dy of exactly 43.2 is
    // still row 0.
    if (dx < 0 || dy <= 0) return -1;
    // Cells are half-open like Rect: the bottom and left edges belong to the cell.
    const int line = int(std::ceil(dy / line_)) - 1;
    const int col = int(std::floor(dx / cell_));
    if (line < 0 || line >= int(rows_.size())) return -1;
    const auto& row = rows_[line];
    if (col < 0 || col >= int(row.size())) return -1;
    return row[col];
}

int RichTextLayout::FindLinkAt(Vector2 p) const {
    return LinkOfCharacter(CharacterAt(p));
}

std::string RichTextLayout::LinkIdAt(Vector2 p) const {
    int link = FindLinkAt(p);
    return link < 0 ? "" : links_[link].id;
}

Rect RichTextLayout::CharacterRect(int index) const {
    // Characters that Layout gave no cell still have line -1.
    if (index < 0 || index >= int(chars_.size()) || chars_[index].line < 0) return {};
    const Char& c = chars_[index];
    return {box_.xMin() + c.column * cell_, box_.yMax() - (c.line + 1) * line_, cell_, line_};
}

int RichTextLayout::LinkOfCharacter(int index) const {
    if (index < 0 || index >= int(chars_.size())) return -1;
    return chars_[index].link;
}

}  // namespace quill
