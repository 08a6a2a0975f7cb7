#pragma once
#include <string>
#include <vector>

#include "engine/core/LinkBox.h"
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace quill {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A label. `text` keeps what was written, markup included; the runs say how it is drawn.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // resource name; empty is the default face
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;

    // Styled runs; untagged parts take this component's colour, size and font style. A colour
    // tag replaces the colour, alpha included (fading the text colour leaves tagged runs alone).
    std::vector<RichText::Run> Runs() const;
    // The text as shown, without markup.
    std::string PlainText() const;

    // Where its <link> spans are on screen: as the window drew them last, when that was this
    // text in this rectangle; otherwise estimated (headless, or not drawn yet). Empty without
    // a rect transform.
    std::vector<LinkBox> LinkBoxes() const;
    // The painter's report of the boxes it drew for `drawnText` in `rect` (screen pixels).
    void SetDrawnLinkBoxes(const std::string& drawnText, const Rect& rect,
                           std::vector<LinkBox> boxes) const;

private:
    struct DrawnLinks {
        bool set = false;
        std::string text;
        Rect rect;
        std::vector<LinkBox> boxes;
    };
    mutable DrawnLinks drawn_;
};

}  // namespace quill
