#pragma once
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

struct ImFont;

namespace quill {

class ShapedScript;

// Places a text's styled runs in its rectangle: words wrap at the rectangle's width, "\n"
// breaks lines, lines are as tall as their largest run, and the block is aligned by the text's
// anchor. A word wider than the rectangle shrinks the whole text until it fits (down to
// kSmallestFit of its size); text that still does not fit keeps going past the rectangle
// (nothing is cut off).
class TextLayout {
public:
    struct Piece {
        std::string text;
        RichText::Style style;
        float pixelSize = 0;  // line height of the font, in pixels
        Vector2 topLeft;      // screen pixels, origin bottom-left
        float width = 0;
        bool shaped = false;  // glyphs of the shaped script: draw with the face they were added to
    };

    // `pixelsPerUnit` turns the runs' sizes (canvas units) into pixels.
    // With `script`, a text holding right-to-left letters is shaped and laid out by the
    // bidirectional rules: its words run from the right, Latin words and numbers among them
    // keep their own order.
    static std::vector<Piece> Lay(const std::vector<RichText::Run>& runs, const Rect& rect,
                                  TextAnchor alignment, float pixelsPerUnit, const ImFont& font,
                                  const ShapedScript* script = nullptr);
    // Font pixels per unit of a run's size: the default face is drawn a little larger than its
    // nominal size so capitals match the size of the face the game's texts were set in.
    static constexpr float kFontScale = 1.0f;
    static constexpr float kSmallestFit = 0.55f;
};

}  // namespace quill
