#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace quill {

// Cuts a text with markup into styled runs. Understood: <b>, <i>, <size=N>, <color=V> (V a
// colour name or #RGB, #RGBA, #RRGGBB, #RRGGBBAA, optionally quoted) and <link="id"> (the runs
// inside carry the id and are drawn as link text), each closed by its </tag>.
// A tag counts as markup only with a matching close; anything else stays in the text as
// written: unknown tags, bad values, tags never closed, stray closes. A close ends the innermost
// open tag of its name, and tags opened inside it but left open are then plain text.
class RichText {
public:
    struct Style {
        Color color = Color::white();
        float size = 14;
        bool bold = false;
        bool italic = false;
        bool link = false;        // inside <link=...>
        std::string linkId = {};  // that link's id (may be empty)
    };
    struct Run {
        std::string text;
        Style style;
    };

    // Runs in order, empty ones dropped, neighbours of the same style merged.
    static std::vector<Run> Parse(std::string_view text, const Style& base);
    // The text without its markup.
    static std::string StripTags(std::string_view text);
    // Words with the spaces after them, and "\n" on its own: the units a label wraps by, for
    // the painter and for the link boxes' estimate alike.
    static std::vector<std::string> Words(const std::string& text);
};

bool operator==(const RichText::Style& a, const RichText::Style& b);

}  // namespace quill
