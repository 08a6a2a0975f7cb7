#pragma once
#include <string>
#include <vector>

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
};

}  // namespace quill
