#pragma once
#include <string>
#include <vector>

#include "engine/core/LinkBox.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace quill {

// The boxes of a label's links. The window's painter measures them with the font as it draws;
// without a window (headless runs, tests) they are estimated here with the painter's rules
// (words wrap at the rectangle's width, lines as tall as their largest run, the block aligned by
// the anchor) and a fixed advance per character, near the UI face's average.
class TextLinkBoxes {
public:
    static constexpr float kAdvance = 0.55f;  // of the size, per character

    // `rect` in screen pixels; run sizes times `pixelsPerUnit` are pixels.
    static std::vector<LinkBox> Estimate(const std::vector<RichText::Run>& runs, const Rect& rect,
                                         TextAnchor alignment, float pixelsPerUnit);
    // Adds a drawn piece of link text: it extends the last box when it continues it on the
    // same line, else starts a new one.
    static void Add(std::vector<LinkBox>& boxes, const std::string& id, const Rect& piece);
};

}  // namespace quill
