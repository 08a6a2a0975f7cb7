/*
 * Checks how rich text is stripped of tags, laid out in fixed-size cells and searched for the link
 * under a point. The first tests work on the layout alone: hits come from points, parsing from
 * plain text and link ranges, wrapping from the rectangles of single characters. The last test
 * goes through the component, where a click looks up the link and reports its id to stored calls
 * and to listeners in code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "packages/textlinks/RichTextLayout.h"
#include "packages/textlinks/TextLinks.h"

namespace quill {
namespace {

// Font size 20: cells 10 wide, lines 24 high. The box's top-left is (100, 600); 20 columns.
constexpr float kFont = 20;
constexpr Rect kBox{100, 500, 200, 100};
// Wrapped at 20 columns:
//   line 0: "Visit our site or "     ("our site" is the first link, columns 6-13)
//   line 1: "read the docs."         ("the docs" is the second link, columns 5-12)
constexpr const char* kText =
    "Visit <link=\"example.com/a\">our site</link> or <b>read</b> <link='docs'>the docs</link>.";

// The centre of the cell at a line and column.
Vector2 Cell(int line, int column) {
    // Lines count down from the top while y grows upwards, so the line offset is subtracted.
    // Cell(0, 6) is (165, 588), and Cell(1, 0) is (105, 564).
    return {kBox.xMin() + column * 10 + 5, kBox.yMax() - line * 24 - 12};
}

struct HitCase {
    const char* name;
    Vector2 point;
    bool wrap;
    const char* expected;  // link id, "" for none
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

const HitCase kHits[] = {
    {"FirstLetterOfLink", Cell(0, 6), true, "example.com/a"},
    {"SpaceInsideLink", Cell(0, 9), true, "example.com/a"},
    {"LastLetterOfLink", Cell(0, 13), true, "example.com/a"},
    {"SpaceBeforeLink", Cell(0, 5), true, ""},
    {"PlainWordAfterLink", Cell(0, 15), true, ""},
    {"PastTheEndOfALine", Cell(0, 19), true, ""},
    {"BoldWordOnWrappedLine", Cell(1, 0), true, ""},
    {"SecondLinkOnWrappedLine", Cell(1, 5), true, "docs"},
    {"SecondLinkLastLetter", Cell(1, 12), true, "docs"},
    {"FullStopAfterLink", Cell(1, 13), true, ""},
    {"BelowTheText", Cell(2, 6), true, ""},
    {"LeftOfTheBox", {kBox.xMin() - 5, Cell(0, 6).y}, true, ""},
    {"AboveTheBox", {Cell(0, 6).x, kBox.yMax() + 5}, true, ""},
    {"LeftEdgeOfACellBelongsToIt", {kBox.xMin() + 60, Cell(0, 6).y}, true, "example.com/a"},
    {"BottomEdgeOfALineBelongsToIt", {Cell(0, 6).x, kBox.yMax() - 24}, true, "example.com/a"},
    {"JustLeftOfTheLink", {kBox.xMin() + 59.5f, Cell(0, 6).y}, true, ""},
    // Without wrapping everything stays on line 0: "read" at 18-21, "the docs" at 23-30.
    {"UnwrappedSecondLink", Cell(0, 27), false, "docs"},
    {"UnwrappedBoldWord", Cell(0, 19), false, ""},
    {"UnwrappedNothingOnLine1", Cell(1, 5), false, ""},
};

class LinkHit : public ::testing::TestWithParam<HitCase> {};

// The id lookup and the index lookup must agree: a negative index goes with an empty id, and an
// index of zero or more must lead to the same id in the list of links.
TEST_P(LinkHit, FindsTheLinkUnderThePoint) {
    const HitCase& c = GetParam();
    RichTextLayout layout(kText, kFont, kBox, c.wrap);
    EXPECT_EQ(layout.LinkIdAt(c.point), c.expected);
    const int index = layout.FindLinkAt(c.point);
    EXPECT_EQ(index < 0, *c.expected == '\0');
    if (index >= 0) {
        EXPECT_EQ(layout.links()[index].id, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LinkHit, ::testing::ValuesIn(kHits));

// A half-open range of characters in the plain text: last is one past the end, so last - first is
// the link's length.
struct Span {
    std::string id;
    int first, last;
    // Needed to compare whole vectors of spans in one check.
    bool operator==(const Span&) const = default;
};
void PrintTo(const Span& s, std::ostream* os) {
    *os << s.id << "[" << s.first << "," << s.last << ")";
}

struct ParseCase {
    const char* name;
    const char* rich;
    const char* plain;
    std::vector<Span> links;
    int lines;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// Positions count characters of the plain text, not tags or bytes: "Grüße" spans 0 to 5 although
// it takes seven bytes in UTF-8. Links don't nest, so opening b ends a at 1. A sprite becomes one
// placeholder character of three bytes; its expected literal is split in two because the b after
// it would otherwise be read as another hex digit of the escape.
const ParseCase kParses[] = {
    {"UnquotedId", "a <link=id>b</link> c", "a b c", {{"id", 2, 3}}, 1},
    {"UnclosedLinkRunsToTheEnd", "x<link=\"u\">open", "xopen", {{"u", 1, 5}}, 1},
    {"NextLinkEndsThePrevious", "<link=a>1<link=b>2</link>3", "123", {{"a", 0, 1}, {"b", 1, 2}}, 1},
    {"StrayCloseIgnored", "a</link>b", "ab", {}, 1},
    {"UnknownTagsStayVisible",
     "x < y <nope> <color=#f00>z</color> <#00ff00>w",
     "x < y <nope> z w",
     {},
     1},
    {"NoparseKeepsTags",
     "<noparse><link=\"x\">y</link></noparse>!",
     "<link=\"x\">y</link>!",
     {},
     1},
    {"LineBreaks", "one<br>two\nthree", "one\ntwo\nthree", {}, 3},
    {"TagNamesIgnoreCase", "<LINK=\"X\">A</Link>", "A", {{"X", 0, 1}}, 1},
    {"CharactersAreCodePoints", "<link=\"g\">Grüße</link>!", "Grüße!", {{"g", 0, 5}}, 1},
    {"SpriteTakesOneCell",
     "a<sprite=3>b",
     "a\xEF\xBF\xBC"
     "b",
     {},
     1},
    {"EmptyText", "", "", {}, 0},
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, StripsTagsAndTracksLinks) {
    const ParseCase& c = GetParam();
    RichTextLayout layout(c.rich, kFont, kBox, false);
    EXPECT_EQ(layout.plainText(), c.plain);
    // Copied into the local type, which can be compared and printed.
    std::vector<Span> got;
    for (const TextLink& l : layout.links()) got.push_back({l.id, l.first, l.last});
    EXPECT_EQ(got, c.links);
    // Wrapping is off here, so lines come from breaks in the text alone, and empty text has no
    // line at all.
    EXPECT_EQ(layout.lineCount(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, RichTextParse, ::testing::ValuesIn(kParses));

TEST(RichTextLayout, WrapsAtSpacesAndSplitsWordsLongerThanALine) {
    // Box 5 columns wide: "ab cd" fits, "efghijk" is split after 5 letters, leading spaces of
    // a wrapped line take no cell.
    RichTextLayout layout("ab cd efghijk", 10, Rect{0, 0, 25, 100}, true);
    // Fatal on failure, because the indices looked up below need all 13 characters.
    ASSERT_EQ(layout.characterCount(), 13);
    EXPECT_EQ(layout.lineCount(), 3);
    struct Where {
        int index;
        Rect rect;
    };
    const Where where[] = {
        {0, {0, 88, 5, 12}},    // 'a'
        {4, {20, 88, 5, 12}},   // 'd'
        {5, {}},                // the space before the wrap
        {6, {0, 76, 5, 12}},    // 'e'
        {10, {20, 76, 5, 12}},  // 'i'
        {11, {0, 64, 5, 12}},   // 'j'
    };
    for (const Where& w : where) {
        Rect r = layout.CharacterRect(w.index);
        EXPECT_EQ(r, w.rect) << "character " << w.index;
        // A character without a cell has an empty rectangle and can't be hit. For the others,
        // looking up the centre must lead back to the same index.
        if (r.width > 0) {
            EXPECT_EQ(layout.CharacterAt(r.center()), w.index);
        }
    }
}

// Records the ids handed to it by a content-style persistent call.
class LinkSink : public Behaviour {
public:
    std::vector<std::string> opened;
    void Open(const std::string& id) { opened.push_back(id); }
};
// Runs during static initialisation, before the tests. The stored call below finds Open by this
// registered name.
Registration<LinkSink, Behaviour> linkSinkType("LinkSink",
                                               [](auto& t) { t.Method("Open", &LinkSink::Open); });

class TextLinksComponent : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
};

// A stored call and a code listener are attached to the same component, and both must hear the
// same ids in the same order.
TEST_F(TextLinksComponent, ClickReportsLinksWithAnIdAndNothingElse) {
    GameObject* go = GameObject::Create("Label");
    auto* links = go->AddComponent<TextLinks>();
    auto* sink = go->AddComponent<LinkSink>();
    links->text = kText;
    links->fontSize = kFont;
    links->position = kBox.position();
    links->size = kBox.size();
    // The target is named by instance id and method name, not by pointer. Open receives the id of
    // the clicked link.
    links->onLinkClicked.calls.push_back({sink->GetInstanceID(), "Open", false, {}});
    std::vector<std::string> heard;
    // The listener writes to a local by reference, so no click may be made after this test body
    // has ended.
    links->AddLinkListener([&](const std::string& id) { heard.push_back(id); });

    EXPECT_TRUE(links->Click(Cell(0, 7)));
    EXPECT_FALSE(links->Click(Cell(0, 15)));
    links->ClickAt(Cell(1, 6).x, Cell(1, 6).y);
    EXPECT_EQ(links->lastClickedLink(), "docs");

    // Editing the text lays it out again; an empty id is never reported.
    links->text = "<link=\"\">empty</link> <link=x>x</link>";
    // The link with the empty id still exists in the layout and is found at index 0; it is Click
    // that declines to report it. The new text reads "empty x", which puts the second link at
    // column 6.
    EXPECT_EQ(links->FindLinkAt(Cell(0, 1)), 0);
    EXPECT_FALSE(links->Click(Cell(0, 1)));
    EXPECT_TRUE(links->Click(Cell(0, 6)));

    // The click on plain text and the one on the empty id leave no trace in either list.
    const std::vector<std::string> expected{"example.com/a", "docs", "x"};
    EXPECT_EQ(sink->opened, expected);
    EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace quill
