/*
 * Works out a label's runs, plain text and link boxes from its current fields on each call. The
 * one thing kept between calls is the painter's last report of link boxes, which LinkBoxes prefers
 * over an estimate while text and rectangle still match it.
 */
#include "engine/ui/Text.h"

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLinkBoxes.h"

namespace quill {

std::vector<RichText::Run> Text::Runs() const {
    RichText::Style base;
    base.color = color;
    base.size = float(fontSize);
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (!supportRichText) {
        // No run at all for empty text, the same as RichText::Parse gives.
        if (text.empty()) return {};
        return {RichText::Run{text, base}};
    }
    return RichText::Parse(text, base);
}

std::string Text::PlainText() const {
    return supportRichText ? RichText::StripTags(text) : text;
}

std::vector<LinkBox> Text::LinkBoxes() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    const Rect rect = rt->GetWorldRect();
    if (drawn_.set && drawn_.text == text && drawn_.rect == rect) return drawn_.boxes;
    // Run sizes are in the label's own units, and the vertical scale turns them into pixels. Abs
    // keeps the sizes positive when the label is flipped.
    return TextLinkBoxes::Estimate(Runs(), rect, alignment,
                                   Mathf::Abs(rt->transform()->lossyScale().y));
}

// Const because it only replaces the mutable report, so a painter holding a const Text can call
// it.
void Text::SetDrawnLinkBoxes(const std::string& drawnText, const Rect& rect,
                             std::vector<LinkBox> boxes) const {
    drawn_ = {true, drawnText, rect, std::move(boxes)};
}

namespace {
Registration<Text, Graphic> textType("Text", [](auto& t) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle, {"Normal", "Bold", "Italic", "BoldAndItalic"});
    // The names follow the order of TextAnchor. TextLinkBoxes::Estimate also does arithmetic on
    // that order, so keep them in step.
    t.Field("alignment", &Text::alignment,
            {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
             "LowerLeft", "LowerCenter", "LowerRight"});
    t.Field("supportRichText", &Text::supportRichText);
});
}  // namespace

}  // namespace quill
