#pragma once
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace quill {

// A link span of a rich text: <link="id">text</link>. first/last are character indices into
// the plain text (last is one past the end).
struct TextLink {
    std::string id;
    int first = 0;
    int last = 0;
};

// Where the characters of a rich text land, so a screen point can be mapped to a character and
// a link without a font. Monospace approximation: every character cell is fontSize * 0.5 wide
// and a line is fontSize * 1.2 high. Rich-text tags are stripped (<br> is a line break, text
// inside <noparse> is kept as written, <sprite> takes one cell); size and alignment tags do not
// move characters. Lines start at the top-left of `box`, in screen space with y up, and wrap at
// spaces (or inside a word longer than a line) when `wrap` is set and the box has a width.
// Characters are UTF-8 code points.
class RichTextLayout {
public:
    static constexpr float kCellWidth = 0.5f;   // times the font size
    static constexpr float kLineHeight = 1.2f;  // times the font size

    RichTextLayout() = default;
    RichTextLayout(const std::string& richText, float fontSize, Rect box, bool wrap = true);

    // The text without tags (UTF-8) and its character count.
    const std::string& plainText() const { return plain_; }
    int characterCount() const { return int(chars_.size()); }
    const std::vector<TextLink>& links() const { return links_; }
    int lineCount() const { return lines_; }
    float cellWidth() const { return cell_; }
    float lineHeight() const { return line_; }

    // The character whose cell holds `screenPoint`, or -1 (between lines' ends, outside).
    int CharacterAt(Vector2 screenPoint) const;
    // Index into links() of the link under `screenPoint`, or -1.
    int FindLinkAt(Vector2 screenPoint) const;
    // The id of that link, or "" when there is none.
    std::string LinkIdAt(Vector2 screenPoint) const;
    // The cell of a character in screen space; an empty rect for hidden ones (line breaks,
    // spaces swallowed by wrapping) and bad indices.
    Rect CharacterRect(int index) const;
    // The link a character belongs to, or -1.
    int LinkOfCharacter(int index) const;

private:
    struct Char {
        int line = -1;  // -1: takes no cell
        int column = 0;
        int link = -1;
        bool space = false;
        bool lineBreak = false;
    };
    void Parse(const std::string& rich);
    void Layout(bool wrap);

    std::string plain_;
    std::vector<Char> chars_;
    std::vector<TextLink> links_;
    std::vector<std::vector<int>> rows_;  // per line: character index per column
    Rect box_;
    float cell_ = 0;
    float line_ = 0;
    int lines_ = 0;
};

}  // namespace quill
