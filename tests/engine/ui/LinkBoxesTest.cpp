/*
 * Checks where the clickable boxes of links in a text are placed. The table feeds parsed rich text
 * to TextLinkBoxes::Estimate, which works from a fixed advance per character, and compares one box
 * per link and line. The label test then covers the choice between that estimate and boxes
 * reported by the drawing: reported boxes are used only while the label's text and rectangle are
 * those they were drawn for. Rectangles have their origin at the bottom-left, so the first line of
 * a text has the highest y.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinkBoxes.h"

namespace quill::test {
namespace {

// Size 20 at one pixel per unit: every character advances 11 pixels, a line is 20 high.
constexpr float kA = 20 * TextLinkBoxes::kAdvance;

struct BoxCase {
    const char* name;
    const char* text;
    Rect rect;
    TextAnchor alignment;
    // In reading order, as the test compares by index: from the top line down, then from left to
    // right.
    std::vector<LinkBox> want;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// For CentredLine the text is 55 wide, so it starts at (200 - 55) / 2 = 72.5, and the link, three
// characters in, at 105.5. The wrapped case has lines at y = 40, 20 and 0; "aa" takes the top one,
// and the space at the break adds no width to a box.
const BoxCase kBoxCases[] = {
    {"NoLink", "plain <b>text</b>", {0, 0, 200, 40}, TextAnchor::UpperLeft, {}},
    // "ab cd" is 5 characters wide, centred in 200, the line centred in 40.
    {"CentredLine",
     "ab <link=x>cd</link>",
     {0, 0, 200, 40},
     TextAnchor::MiddleCenter,
     {{"x", {(200 - 5 * kA) / 2 + 3 * kA, 10, 2 * kA, 20}}}},
    {"RightAlignedAtTheBottom",
     "<link=\"a.b/c\">go</link> on",
     {10, 10, 200, 100},
     TextAnchor::LowerRight,
     {{"a.b/c", {210 - 5 * kA, 10, 2 * kA, 20}}}},
    // 40 pixels hold three characters: the link wraps onto a second and third line.
    {"WrappedLinkHasABoxPerLine",
     "aa <link=l>bb cc</link>",
     {0, 0, 40, 60},
     TextAnchor::UpperLeft,
     {{"l", {0, 20, 2 * kA, 20}}, {"l", {0, 0, 2 * kA, 20}}}},
    {"TwoLinksOnOneLine",
     "<link=a>x</link> <link=b>y</link>",
     {0, 0, 200, 20},
     TextAnchor::UpperLeft,
     {{"a", {0, 0, kA, 20}}, {"b", {2 * kA, 0, kA, 20}}}},
};

class LinkBoxEstimate : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LinkBoxEstimate, FollowsWrapAndAlignment) {
    RichText::Style base;
    // Must stay 20, since kA and the box heights in the table are worked out for that size.
    base.size = 20;
    const auto boxes = TextLinkBoxes::Estimate(RichText::Parse(GetParam().text, base),
                                               GetParam().rect, GetParam().alignment, 1);
    // An assertion rather than an expectation, because the loop indexes the wanted boxes by the
    // same count.
    ASSERT_EQ(boxes.size(), GetParam().want.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const LinkBox& want = GetParam().want[i];
        EXPECT_EQ(boxes[i].id, want.id);
        EXPECT_NEAR(boxes[i].rect.x, want.rect.x, 1e-3);
        EXPECT_NEAR(boxes[i].rect.y, want.rect.y, 1e-3);
        EXPECT_NEAR(boxes[i].rect.width, want.rect.width, 1e-3);
        EXPECT_NEAR(boxes[i].rect.height, want.rect.height, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkBoxEstimate, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LabelLinks : public UiTestScene {};

TEST_F(LabelLinks, ALabelGivesTheDrawnBoxesWhileTheyFitItsTextAndRect) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go =
        MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
    auto* label = go->AddComponent<Text>();
    label->text = "ab <link=x>cd</link>";
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    const Rect rect = go->GetComponent<RectTransform>()->GetWorldRect();
    // Half of 200 left of the screen centre at 640. If this is off, the comparisons below mean
    // nothing.
    ASSERT_NEAR(rect.x, 540, 1e-3);

    const auto estimated = label->LinkBoxes();
    ASSERT_EQ(estimated.size(), 1u);
    // The text is five characters wide with its middle at 2.5, and "cd" has its middle at 4, so
    // the box centre lies 1.5 characters, or 16.5 pixels, to the right.
    EXPECT_NEAR(estimated[0].rect.center().x, rect.center().x + 1.5f * kA, 1e-3);
    EXPECT_NEAR(estimated[0].rect.center().y, rect.center().y, 1e-3);

    // Deliberately unlike the estimate, which is 22 wide and 20 high, so the result shows which of
    // the two was returned.
    const Rect drawn{600, 350, 30, 24};
    label->SetDrawnLinkBoxes(label->text, rect, {{"x", drawn}});
    ASSERT_EQ(label->LinkBoxes().size(), 1u);
    EXPECT_EQ(label->LinkBoxes()[0].rect, drawn);

    // A new text, or the label moved: the drawing is out of date until it is drawn again.
    label->text = "<link=y>cd</link>";
    EXPECT_EQ(label->LinkBoxes()[0].id, "y");
    // The text is put back first, so that only the move can make the drawn box out of date.
    label->text = "ab <link=x>cd</link>";
    go->GetComponent<RectTransform>()->SetAnchoredPosition({100, 0});
    EXPECT_FALSE(label->LinkBoxes()[0].rect == drawn);
    // The estimate follows the label: the same offset within the text, 100 pixels further right.
    EXPECT_NEAR(label->LinkBoxes()[0].rect.center().x, rect.center().x + 100 + 1.5f * kA, 1e-3);
}

}  // namespace
}  // namespace quill::test
