/*
 * Checks how rich text markup is split into styled runs. Each case gives an input and the runs
 * wanted from RichText::Parse, and the same input goes through StripTags, which must give the text
 * of those runs joined together. Tags that are unknown, malformed or unpaired are not errors: they
 * stay in the text as written. A separate test uses a base style other than the default, to show
 * that tags change only what they name.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/RichText.h"

namespace quill {
namespace {

// Runs written compactly: text, then the style that differs from the base (white, 14, plain).
struct R {
    std::string text;
    // White and 14 must equal the defaults of RichText::Style, because the table is parsed with a
    // default-constructed base.
    Color color = Color::white();
    float size = 14;
    bool bold = false;
    bool italic = false;
    // Kept as a pointer so that a link with an empty id can be told from no link at all.
    const char* link = nullptr;  // the link's id; null: not in a link
};

struct Case {
    const char* name;
    const char* input;
    std::vector<R> want;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Color kRed{1, 0, 0, 1};
const Color kGreenTag{0, 128 / 255.0f, 0, 1};  // the "green" name is the web colour
// The last two digits of #0000FF80 are the alpha: 0x80 is 128, about 0.502 of 255.
const Color kHalfBlue{0, 0, 1, 0x80 / 255.0f};

// Nested tags add up and closing one restores the style outside it: in NestedColourInSize "and
// green" has the inner colour and the outer size 30, and " again" is white but still 30.
// Neighbours of equal style merge, so "a" in red and "b" in #FF0000 become one run "ab", and the
// empty bold pair adds none. Links with different ids are different styles and stay apart.
const Case kCases[] = {
    {"Plain", "$100", {{"$100"}}},
    {"Empty", "", {}},
    {"NamedColour",
     "Pick the <color=red>trailer</color>!",
     {{"Pick the "}, {"trailer", kRed}, {"!"}}},
    {"HexColourWithAlphaQuoted", "<color=\"#0000FF80\">x</color>", {{"x", kHalfBlue}}},
    {"ShortHex", "<color=#f00>a</color>", {{"a", kRed}}},
    {"NestedColourInSize",
     "<size=30>big <color=green>and green</color> again</size>",
     {{"big ", Color::white(), 30}, {"and green", kGreenTag, 30}, {" again", Color::white(), 30}}},
    {"NestedSizeInColour",
     "<color=red>a<size=8>b</size>c</color>",
     {{"a", kRed}, {"b", kRed, 8}, {"c", kRed}}},
    {"BoldItalic",
     "<b>B<i>BI</i></b><i>I</i>",
     {{"B", Color::white(), 14, true},
      {"BI", Color::white(), 14, true, true},
      {"I", Color::white(), 14, false, true}}},
    {"UnknownTagStays",
     "<u>under</u> <material=2>m</material>",
     {{"<u>under</u> <material=2>m</material>"}}},
    {"UnclosedTagStays", "<b>never closed", {{"<b>never closed"}}},
    {"StrayCloseStays", "a</color>b", {{"a</color>b"}}},
    {"BadColourStays", "<color=nope>x</color>", {{"<color=nope>x</color>"}}},
    {"BadSizeStays",
     "<size=big>x</size><size=-3>y</size>",
     {{"<size=big>x</size><size=-3>y</size>"}}},
    {"LessThanInText", "1 < 2 <b>bold</b>", {{"1 < 2 "}, {"bold", Color::white(), 14, true}}},
    {"UnclosedInsideClosed", "<color=red><b>x</color>", {{"<b>x", kRed}}},
    {"CaseInsensitiveTags",
     "<B>x</B><COLOR=RED>y</COLOR>",
     {{"x", Color::white(), 14, true}, {"y", kRed}}},
    {"Link",
     "Made by <link=\"quill.example/studio\">Quill Studio</link>!",
     {{"Made by "},
      {"Quill Studio", Color::white(), 14, false, false, "quill.example/studio"},
      {"!"}}},
    {"LinkUnquotedWithColourInside",
     "<link=a/b><color=red>x</color>y</link>",
     {{"x", kRed, 14, false, false, "a/b"}, {"y", Color::white(), 14, false, false, "a/b"}}},
    {"LinkWithEmptyIdIsStillALink",
     "<link=\"\">x</link>",
     {{"x", Color::white(), 14, false, false, ""}}},
    {"NeighbouringLinksStayApart",
     "<link=a>x</link><link=b>y</link>",
     {{"x", Color::white(), 14, false, false, "a"}, {"y", Color::white(), 14, false, false, "b"}}},
    {"LinkWithoutIdOrCloseStays", "<link>x</link> <link=a>open", {{"<link>x</link> <link=a>open"}}},
    {"SameStyleNeighboursMerge",
     "<color=red>a</color><color=#FF0000>b</color><b></b>c",
     {{"ab", kRed}, {"c"}}},
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, Runs) {
    RichText::Style base;
    auto runs = RichText::Parse(GetParam().input, base);
    const auto& want = GetParam().want;
    // Stops here on a different count, as the loop reads both lists by the same index.
    ASSERT_EQ(runs.size(), want.size());
    std::string plain;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, want[i].text);
        EXPECT_EQ(runs[i].style.color, want[i].color) << runs[i].style.color.ToHex();
        EXPECT_EQ(runs[i].style.size, want[i].size);
        EXPECT_EQ(runs[i].style.bold, want[i].bold);
        EXPECT_EQ(runs[i].style.italic, want[i].italic);
        // The flag is compared apart from the id, since an empty id alone would not show whether
        // the run is a link. Outside a link the id must be empty.
        EXPECT_EQ(runs[i].style.link, want[i].link != nullptr);
        EXPECT_EQ(runs[i].style.linkId, want[i].link ? want[i].link : "");
        // Built from the wanted runs, not the parsed ones, so a fault in Parse can't hide the same
        // fault in StripTags.
        plain += want[i].text;
    }
    EXPECT_EQ(RichText::StripTags(GetParam().input), plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextParse, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextBase, UntaggedTextTakesTheBaseStyle) {
    // Every value but italic differs from the plain white 14 of the other cases, so a run that
    // fell back to the defaults would show.
    RichText::Style base{Color{0.2f, 0.4f, 0.6f, 0.5f}, 22, true, false};
    auto runs = RichText::Parse("a<size=10>b</size>", base);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].style == base);
    // The size tag replaces the size alone; colour and bold still come from the base.
    EXPECT_EQ(runs[1].style.size, 10);
    EXPECT_EQ(runs[1].style.color, base.color);
    EXPECT_TRUE(runs[1].style.bold);
}

}  // namespace
}  // namespace quill
