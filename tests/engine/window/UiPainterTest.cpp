/*
 * Checks what UI painting puts on screen by reading the vertices of ImGui draw lists, with no
 * window or image needed. A test builds objects under one canvas, steps the world a frame, paints,
 * and compares the box, colour or number of the vertices with the rect the layout gave. World
 * rects have y up and vertices y down, so expected boxes are flipped first. The text layout tests
 * skip the world and inspect laid out pieces directly, needing only the painter's font and its
 * script shaper. World and screen size are shared by the whole process, so they are put back
 * around each painting test.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinkBoxes.h"
#include "engine/window/ShapedScript.h"
#include "engine/window/TextLayout.h"
#include "engine/window/UiPainter.h"
#include "engine/window/VectorSprites.h"

namespace quill::test {
namespace {

// Starts inside out, so the first point added sets all four sides. A box that got no points keeps
// x0 greater than x1.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(ImVec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

class UiPainterTest : public ::testing::Test {
protected:
    // The world and the canvas's screen size outlive a test, so each one starts from an empty
    // world and a known 1280 by 720 screen. That puts the screen centre at 640, 360, which the
    // steering wheel test relies on.
    void SetUp() override {
        World::Get().Reset();
        EventSystem::ResetState();
        Canvas::SetScreenSize({1280, 720});
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        World::Get().Reset();
        // The quad test leaves the screen at 640 by 480; without this the tests after it in the
        // process would inherit that.
        Canvas::SetScreenSize({1280, 720});
    }
    // Hangs the new object under the shared canvas unless a parent is given.
    GameObject* Rect(const char* name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    // The vertices painted for the UI as it is now.
    const ImDrawList* Paint() {
        // Tests change components and paint again at once, so a frame is stepped before the
        // graphics are collected.
        World::Get().Tick(1.0 / 60);
        ImDrawData* d = painter.Paint(UiGraphics::Collect(), Screen::width, Screen::height, 0);
        // Only the first list is returned, which holds the UI; a notice goes into the last one.
        // Null means no list at all, and callers that expect nothing drawn also accept an empty
        // list. The list belongs to ImGui's draw data, so a test finishes reading it before it
        // paints again.
        return d->CmdListsCount > 0 ? d->CmdLists[0] : nullptr;
    }
    // Needs a list that is not null, and spans everything in it, underlines included.
    static Box BoxOf(const ImDrawList* list) {
        Box b;
        for (const ImDrawVert& v : list->VtxBuffer) b.Add(v.pos);
        return b;
    }
    // Expected ImGui box (y down) of a rect on the screen (y up).
    static Box ScreenBox(const quill::Rect& r) {
        // Flipping swaps the vertical edges: on a screen 720 high, a rect from y 260 to 360
        // becomes a box from 360 to 460, its yMax giving the upper edge.
        Box b;
        b.Add({r.xMin(), float(Screen::height) - r.yMax()});
        b.Add({r.xMax(), float(Screen::height) - r.yMin()});
        return b;
    }

    UiPainter painter;
    GameObject* canvas = nullptr;
};

TEST_F(UiPainterTest, ImageIsAQuadOfItsColourWhereItsRectIsOnScreen) {
    // Two sizes of different shape show that the quad follows the screen and is not tied to one
    // resolution.
    for (Vector2 screen : {Vector2{1280, 720}, Vector2{640, 480}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)));
        Canvas::SetScreenSize(screen);
        GameObject* go = Rect("Panel", {100, -50}, {200, 100});
        go->AddComponent<Image>()->color = {1, 0, 0, 0.5f};
        const ImDrawList* list = Paint();
        ASSERT_NE(list, nullptr);
        // Four corners make one quad; its two triangles share them through the index buffer.
        ASSERT_EQ(list->VtxBuffer.Size, 4);
        const Box got = BoxOf(list),
                  want = ScreenBox(go->GetComponent<RectTransform>()->GetWorldRect());
        EXPECT_NEAR(got.x0, want.x0, 1e-3);
        EXPECT_NEAR(got.x1, want.x1, 1e-3);
        EXPECT_NEAR(got.y0, want.y0, 1e-3);
        EXPECT_NEAR(got.y1, want.y1, 1e-3);
        // Half alpha is 0.5 * 255 = 127.5, which is expected to round up to 128.
        for (const ImDrawVert& v : list->VtxBuffer) EXPECT_EQ(v.col, IM_COL32(255, 0, 0, 128));
        // The next round counts vertices from zero, so a panel left behind would make eight
        // instead of four.
        Destroy(go);
    }
}

TEST_F(UiPainterTest, FilledImageCoversItsFillAmount) {
    // A quarter of 300 is 75 units, measured from the left edge at first and from the right edge
    // once the origin is 1.
    GameObject* go = Rect("Bar", {0, 0}, {300, 20});
    auto* img = go->AddComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->SetFillAmount(0.25f);
    const Box full = ScreenBox(go->GetComponent<RectTransform>()->GetWorldRect());
    Box got = BoxOf(Paint());
    EXPECT_NEAR(got.x0, full.x0, 1e-3);
    EXPECT_NEAR(got.x1, full.x0 + 75, 1e-3);
    img->fillOrigin = 1;
    got = BoxOf(Paint());
    EXPECT_NEAR(got.x0, full.x1 - 75, 1e-3);
    img->SetFillAmount(0);
    // An empty fill may give no list or a list without vertices; both mean nothing was drawn.
    const ImDrawList* list = Paint();
    EXPECT_TRUE(list == nullptr || list->VtxBuffer.Size == 0);
}

TEST_F(UiPainterTest, HiddenGroupsAndClearColoursDrawNothing) {
    GameObject* a = Rect("Clear", {0, 0}, {50, 50});
    // Two separate ways to vanish: this image is clear by its own colour, while the other keeps
    // its default colour and is hidden only by the alpha of its group.
    a->AddComponent<Image>()->color = {1, 1, 1, 0};
    GameObject* b = Rect("Hidden", {0, 0}, {50, 50});
    b->AddComponent<Image>();
    b->AddComponent<CanvasGroup>()->alpha = 0;
    const ImDrawList* list = Paint();
    EXPECT_TRUE(list == nullptr || list->VtxBuffer.Size == 0);
}

// A content error stays on screen over the UI until it is cleared.
TEST_F(UiPainterTest, ANoticeIsDrawnOverEverythingUntilCleared) {
    Rect("Back", {0, 0}, {1280, 720})->AddComponent<Image>()->color = {0, 0, 1, 1};
    auto glyphsOnTop = [&] {
        World::Get().Tick(1.0 / 60);
        ImDrawData* d = painter.Paint(UiGraphics::Collect(), 1280, 720, 0);
        // Background list first (the UI), the foreground list last.
        const ImDrawList* top = d->CmdLists[d->CmdListsCount - 1];
        // The box takes in every vertex of the top list, band and text alike, while the counter
        // takes only those in the notice's text colour.
        Box b;
        int text = 0;
        for (const ImDrawVert& v : top->VtxBuffer) {
            if (v.col == IM_COL32(255, 220, 200, 255)) ++text;
            b.Add(v.pos);
        }
        return std::make_pair(text, b);
    };
    // The message has 61 characters besides spaces, so 244 vertices at four a glyph. The check
    // asks for more than 160, which leaves some room.
    painter.SetNotice("Content error: scenes/garage_scene.json: object 'Canvas', field 'x'");
    const auto [text, box] = glyphsOnTop();
    EXPECT_GT(text, 4 * 40) << "a quad for every glyph";
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.x1, 1280);
    EXPECT_LT(box.y1, 200) << "a band at the top";
    // With the notice gone, the last list may be the UI's own. The blue background keeps something
    // to paint, and its vertices do not match the text colour, so the count falls to zero.
    painter.SetNotice("");
    EXPECT_EQ(glyphsOnTop().first, 0);
}

// ImGui draws in buffer order, so what comes later covers what came before. The parent's quad must
// fill vertices 0 to 3 and its child's 4 to 7.
TEST_F(UiPainterTest, LaterGraphicsArePaintedAfterEarlierOnes) {
    GameObject* back = Rect("Back", {0, 0}, {400, 400});
    back->AddComponent<Image>()->color = {0, 0, 1, 1};
    GameObject* front = Rect("Front", {0, 0}, {100, 100}, back);
    front->AddComponent<Image>()->color = {0, 1, 0, 1};
    const ImDrawList* list = Paint();
    ASSERT_EQ(list->VtxBuffer.Size, 8);
    EXPECT_EQ(list->VtxBuffer[0].col, IM_COL32(0, 0, 255, 255));
    EXPECT_EQ(list->VtxBuffer[7].col, IM_COL32(0, 255, 0, 255));
}

TEST_F(UiPainterTest, TextRunsKeepTheirColoursAndStayInTheirRect) {
    GameObject* go = Rect("Label", {0, 0}, {300, 80});
    auto* text = go->AddComponent<Text>();
    text->text = "<color=#00FF00>Go</color> now";
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    const ImDrawList* list = Paint();
    ASSERT_NE(list, nullptr);
    // Comparing the whole set proves two things at once: the tag's green does not spill over the
    // second word, and no third colour slips in.
    std::set<ImU32> colours;
    for (const ImDrawVert& v : list->VtxBuffer) colours.insert(v.col);
    EXPECT_EQ(colours, (std::set<ImU32>{IM_COL32(0, 255, 0, 255), IM_COL32(255, 255, 255, 255)}));
    const Box got = BoxOf(list),
              rect = ScreenBox(go->GetComponent<RectTransform>()->GetWorldRect());
    // These are strict, so a glyph touching the edge of the rect fails too.
    EXPECT_GT(got.x0, rect.x0);
    EXPECT_LT(got.x1, rect.x1);
    EXPECT_GT(got.y0, rect.y0);
    EXPECT_LT(got.y1, rect.y1);
    // Centred: as much room on the left as on the right, give or take a glyph's side bearing.
    EXPECT_NEAR(got.x0 - rect.x0, rect.x1 - got.x1, 6);
}

TEST_F(UiPainterTest, LinksAreDrawnAsUnderlinedTextAndTheLabelKeepsWhereTheyWent) {
    GameObject* go = Rect("Label", {0, 0}, {400, 60});
    auto* text = go->AddComponent<Text>();
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->text = "Made by Quill";
    // The same words without markup are painted first, as the measure for the linked version
    // below.
    const Box plain = BoxOf(Paint());
    const size_t plainVertices = Paint()->VtxBuffer.Size;
    EXPECT_TRUE(text->LinkBoxes().empty());

    text->text = "Made by <link=\"a.example/b\">Quill</link>";
    const ImDrawList* list = Paint();
    ASSERT_NE(list, nullptr);
    const Box linked = BoxOf(list);
    // The markup is not drawn: the line is as wide as the plain words, plus the underline.
    EXPECT_NEAR(linked.x0, plain.x0, 1.5);
    EXPECT_NEAR(linked.x1, plain.x1, 4);  // the underline runs to the advance
    EXPECT_GT(list->VtxBuffer.Size, int(plainVertices));
    EXPECT_GT(linked.y1, plain.y1) << "the underline sits below the glyphs";

    // Read after painting, because the boxes checked here are those the painter measured while it
    // drew the text.
    const auto boxes = text->LinkBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, "a.example/b");
    // Link boxes have y up like world rects, so they need the same flip before they can be
    // compared with vertices.
    const Box at = ScreenBox(boxes[0].rect);
    EXPECT_NEAR(at.x1, linked.x1, 2) << "the link is the last word";
    EXPECT_GT(at.x0, linked.x0 + (linked.x1 - linked.x0) / 2);
    // The estimate is made from the runs, rect, alignment and scale, with no font passed in. A box
    // equal to it would mean the label never received the painter's measurements.
    const auto estimate = TextLinkBoxes::Estimate(
        text->Runs(), go->GetComponent<RectTransform>()->GetWorldRect(), text->alignment, 1);
    ASSERT_EQ(estimate.size(), 1u);
    EXPECT_FALSE(estimate[0].rect == boxes[0].rect) << "measured, not estimated";
}

TEST_F(UiPainterTest, BiggerFontSizesMakeBiggerGlyphs) {
    GameObject* go = Rect("Label", {0, 0}, {600, 200});
    auto* text = go->AddComponent<Text>();
    text->text = "Truck";
    text->fontSize = 20;
    const Box small = BoxOf(Paint());
    text->fontSize = 40;
    const Box big = BoxOf(Paint());
    // Comparing ratios keeps the test independent of the face in use: twice the font size must
    // give about twice the width and height.
    EXPECT_NEAR((big.x1 - big.x0) / (small.x1 - small.x0), 2, 0.15);
    EXPECT_NEAR((big.y1 - big.y0) / (small.y1 - small.y0), 2, 0.15);
}

// Text layout in a rect, with the painter's font.
struct AlignCase {
    const char* name;
    TextAnchor anchor;
    // These index the tables of expected positions in the test, so their order must match the
    // order of the entries there.
    int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
};
// GoogleTest finds this through the argument's namespace and prints the name in failures in place
// of the raw bytes of the struct.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

const AlignCase kAligns[] = {
    {"UpperLeft", TextAnchor::UpperLeft, 0, 0},
    {"UpperCenter", TextAnchor::UpperCenter, 1, 0},
    {"UpperRight", TextAnchor::UpperRight, 2, 0},
    {"MiddleLeft", TextAnchor::MiddleLeft, 0, 1},
    {"MiddleCenter", TextAnchor::MiddleCenter, 1, 1},
    {"MiddleRight", TextAnchor::MiddleRight, 2, 1},
    {"LowerLeft", TextAnchor::LowerLeft, 0, 2},
    {"LowerCenter", TextAnchor::LowerCenter, 1, 2},
    {"LowerRight", TextAnchor::LowerRight, 2, 2},
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {
protected:
    UiPainter painter;
};

TEST_P(TextAlignment, BlockSitsWhereTheAnchorSays) {
    // The rect lies away from the origin, so a layout that forgot to add its position would fail.
    const quill::Rect rect{100, 200, 400, 300};
    RichText::Style style;
    style.size = 20;
    // The line break gives two pieces of different width, which shows whether each line is aligned
    // by itself and not only the block.
    const auto pieces =
        TextLayout::Lay({{"one\ntwo lines", style}}, rect, GetParam().anchor, 1, *painter.font());
    ASSERT_EQ(pieces.size(), 2u);
    // With y up, a line's lower edge is its top minus its pixel size, so top minus bottom is the
    // height of the block.
    const float top = pieces[0].topLeft.y, bottom = pieces[1].topLeft.y - pieces[1].pixelSize;
    // Expected tops come from the measured block height, so the test need not know the line
    // spacing. A block 40 high around a centre at y 350 has its top at 370.
    const float wantTop[] = {rect.yMax(), rect.center().y + (top - bottom) / 2,
                             rect.yMin() + (top - bottom)};
    EXPECT_NEAR(top, wantTop[GetParam().row], 1e-3);
    for (const auto& p : pieces) {
        const float want[] = {rect.xMin(), rect.center().x - p.width / 2, rect.xMax() - p.width};
        EXPECT_NEAR(p.topLeft.x, want[GetParam().column], 1e-3) << p.text;
    }
}

// GoogleTest needs each name to be unique and made of letters, digits or underscores, which the
// case names are.
INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment, ::testing::ValuesIn(kAligns),
                         [](const auto& info) { return std::string(info.param.name); });

class TextLayoutTest : public ::testing::Test {
protected:
    UiPainter painter;
};

TEST_F(TextLayoutTest, WordsWrapAtTheRectsWidth) {
    const quill::Rect rect{0, 0, 150, 400};
    RichText::Style style;
    style.size = 20;
    const auto pieces = TextLayout::Lay({{"drive the truck to the yard and park it", style}}, rect,
                                        TextAnchor::UpperLeft, 1, *painter.font());
    // More than two pieces means the sentence wrapped at least twice.
    ASSERT_GT(pieces.size(), 2u);
    std::set<float> lines;
    for (const auto& p : pieces) {
        lines.insert(p.topLeft.y);
        EXPECT_FLOAT_EQ(p.topLeft.x, 0) << p.text;  // one run: one piece a line
        // A line keeps the space it was broken at, which may hang over the edge, so trailing
        // spaces are cut before measuring. For a piece of nothing but spaces the search gives
        // npos, and npos + 1 wraps to 0, leaving an empty string.
        const std::string bare = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
        EXPECT_LE(painter.font()->CalcTextSizeA(20, 1e9f, 0, bare.c_str()).x, 150.5f) << p.text;
    }
    // As many heights as pieces: no two pieces share a line.
    EXPECT_EQ(lines.size(), pieces.size());
    // Joined again, the pieces must give the source text exactly, so wrapping may neither drop nor
    // repeat a character, the spaces at the breaks included.
    std::string joined;
    for (const auto& p : pieces) joined += p.text;
    EXPECT_EQ(joined, "drive the truck to the yard and park it");
}

TEST_F(TextLayoutTest, RunsOfDifferentSizesShareTheBaseline) {
    RichText::Style big, small;
    big.size = 40;
    small.size = 20;
    small.color = Color::red();
    const auto pieces = TextLayout::Lay({{"Big ", big}, {"small", small}}, {0, 0, 1000, 100},
                                        TextAnchor::UpperLeft, 1, *painter.font());
    ASSERT_EQ(pieces.size(), 2u);
    // Top minus size is the lower edge of each run. For these to agree, the run of size 20 has to
    // start 20 lower than the one of size 40.
    EXPECT_FLOAT_EQ(pieces[0].topLeft.y - pieces[0].pixelSize,
                    pieces[1].topLeft.y - pieces[1].pixelSize);
    // The second run starts where the first ends, its trailing space counted in the width.
    EXPECT_FLOAT_EQ(pieces[1].topLeft.x, pieces[0].topLeft.x + pieces[0].width);
    // Canvas scale multiplies the sizes.
    const auto scaled = TextLayout::Lay({{"Big ", big}}, {0, 0, 1000, 100}, TextAnchor::UpperLeft,
                                        0.5f, *painter.font());
    EXPECT_FLOAT_EQ(scaled[0].pixelSize, pieces[0].pixelSize / 2);
}

// Every letter of the game's languages has a glyph of its own in the face (not the fallback
// box), and a text of them paints one quad a letter.
TEST_F(UiPainterTest, TextsBeyondAsciiHaveTheirGlyphs) {
    if (!painter.hasTtfFace()) GTEST_SKIP() << UiPainter::kFacePath << " is not installed";
    struct Case {
        const char* what;
        const char* text;
        // Letters without spaces, counted by hand; the Turkish text has eleven characters but ten
        // letters.
        int letters;
    };
    for (const Case& c : {Case{"German", "Straße", 6}, Case{"Turkish", "Görev İptal", 10},
                          Case{"Polish", "Ciężarówka", 10}, Case{"Russian", "Грузовик", 8},
                          Case{"Ukrainian", "Їжак", 4}, Case{"French", "Réessayer", 9}}) {
        SCOPED_TRACE(c.what);
        const ImFont& font = *painter.font();
        const ImFontGlyph* fallback = font.FallbackGlyph;
        const char* p = c.text;
        int letters = 0;
        while (*p) {
            // UTF-8, up to three bytes: all these letters are in the basic plane.
            const auto b = static_cast<unsigned char>(*p);
            const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
            // The lead byte gives its low bits and each following byte six more. For ß, bytes C3
            // 9F: C3 & 1F is 3, shifted by six is C0, and with 1F added it gives U+00DF.
            unsigned int cp = n == 1 ? b : b & (n == 2 ? 0x1Fu : 0x0Fu);
            for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(p[k]) & 0x3Fu);
            p += n;
            if (cp == ' ') continue;
            ++letters;
            // The plain lookup would hand back the fallback box for a missing letter; this one
            // returns null, so a gap in the face shows.
            const ImFontGlyph* g = font.FindGlyphNoFallback(ImWchar(cp));
            EXPECT_NE(g, nullptr) << "U+" << std::hex << cp;
            if (g) {
                EXPECT_NE(g, fallback);
            }
        }
        // Checks the decoding against the hand count, which the vertex count below also relies on.
        EXPECT_EQ(letters, c.letters);
        GameObject* go = Rect(c.what, {0, 0}, {600, 100});
        auto* text = go->AddComponent<Text>();
        text->text = c.text;
        text->fontSize = 30;
        const ImDrawList* list = Paint();
        ASSERT_NE(list, nullptr);
        // Spaces draw nothing, so the Turkish text gives 40 vertices and not 44.
        EXPECT_EQ(list->VtxBuffer.Size, 4 * c.letters);
        Destroy(go);
        World::Get().Tick(1.0 / 60);
    }
}

// Every built-in picture draws something, all of it inside its image's square; turning the
// image turns the picture (the touch steering wheel), and an unknown sprite stays a quad.
TEST_F(UiPainterTest, VectorSpritesDrawInsideTheirImageAndTurnWithIt) {
    // Guards the loop below, which would pass without checking anything if the list of names were
    // empty.
    ASSERT_GE(VectorSprites::Names().size(), 20u);
    for (const std::string& name : VectorSprites::Names()) {
        SCOPED_TRACE(name);
        GameObject* go = Rect(name.c_str(), {100, 50}, {120, 120});
        go->AddComponent<Image>()->sprite = name;
        const ImDrawList* list = Paint();
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->VtxBuffer.Size, 3);
        const Box got = BoxOf(list),
                  want = ScreenBox(go->GetComponent<RectTransform>()->GetWorldRect());
        const float slack = 6;  // line fringes
        EXPECT_GE(got.x0, want.x0 - slack);
        EXPECT_LE(got.x1, want.x1 + slack);
        EXPECT_GE(got.y0, want.y0 - slack);
        EXPECT_LE(got.y1, want.y1 + slack);
        // A third of the 120 wide square is the least a picture may span, so a stray dot does not
        // pass.
        EXPECT_GT(got.x1 - got.x0, 40) << "fills a good part of its square";
        Destroy(go);
        World::Get().Tick(1.0 / 60);
    }
    GameObject* wheel = Rect("Wheel", {0, 0}, {200, 200});
    wheel->AddComponent<Image>()->sprite = "SteeringWheel";
    auto topMark = [&] {
        // The wheel's mark stands out of its rim at the top: the vertex farthest from the
        // centre tells where it points.
        const ImDrawList* list = Paint();
        // The wheel sits at the canvas centre, which is 640, 360 on this screen, so distances are
        // taken from there.
        ImVec2 far(640, 360);
        float best = 0;
        for (const ImDrawVert& v : list->VtxBuffer) {
            // Squared distance is enough to find the farthest vertex, and saves the root.
            const float d = (v.pos.x - 640) * (v.pos.x - 640) + (v.pos.y - 360) * (v.pos.y - 360);
            if (d > best) best = d, far = v.pos;
        }
        return far;
    };
    const ImVec2 upright = topMark();
    // A negative angle about z turns clockwise when y is up, taking the mark from the top to the
    // right side.
    wheel->transform()->SetLocalEulerAngles({0, 0, -90});
    const ImVec2 turned = topMark();
    EXPECT_NEAR(upright.x, 640, 12);
    EXPECT_GT(turned.x, 640 + 60) << "turned clockwise, the mark is on the right";
    // The wheel must be gone before the last check, which expects the four vertices of the plain
    // quad and nothing else.
    Destroy(wheel);
    World::Get().Tick(1.0 / 60);
    GameObject* plain = Rect("Plain", {0, 0}, {50, 50});
    plain->AddComponent<Image>()->sprite = "NoSuchPicture";
    EXPECT_EQ(Paint()->VtxBuffer.Size, 4);
}

TEST_F(TextLayoutTest, AWordWiderThanItsRectShrinksTheTextToFit) {
    RichText::Style style;
    style.size = 30;
    const quill::Rect rect{0, 0, 180, 60};
    for (const char* label : {"EINSTELLUNGEN", "HERAUSFORDERUNG", "OK"}) {
        SCOPED_TRACE(label);
        const auto pieces =
            TextLayout::Lay({{label, style}}, rect, TextAnchor::MiddleCenter, 1, *painter.font());
        ASSERT_EQ(pieces.size(), 1u);
        // The width at the full size decides which branch applies, so the test holds for whatever
        // face the painter loaded.
        const float natural = painter.font()->CalcTextSizeA(30, 1e9f, 0, label).x;
        if (natural <= 180) {
            EXPECT_FLOAT_EQ(pieces[0].pixelSize, 30) << "a word that fits keeps its size";
        } else {
            EXPECT_LT(pieces[0].pixelSize, 30);
            // Half a pixel of slack covers rounding in the shrunken size; the left edge below gets
            // the same.
            EXPECT_LE(pieces[0].width, 180.5f);
            EXPECT_GE(pieces[0].topLeft.x, -0.5f);
        }
    }
}

// Arabic: letters take their joined forms, words run from the right, a number among them
// keeps its place, and every glyph drawn is the face's own.
TEST_F(TextLayoutTest, ArabicIsJoinedAndLaidOutRightToLeft) {
    const ShapedScript& script = painter.script();
    if (!script.loaded()) GTEST_SKIP() << ShapedScript::kFacePath << " is not installed";
    // Cuts the text every three bytes, which is right only where each character takes three bytes
    // in UTF-8, as the shaped Arabic forms do. ASCII or unshaped Arabic would be cut in the wrong
    // places.
    auto glyphs = [](const std::string& s) {
        std::vector<std::string> out;
        for (size_t i = 0; i < s.size(); i += 3) out.push_back(s.substr(i, 3));
        return out;
    };
    const auto alone = glyphs(script.Shape("ب"));  // beh
    const auto pair = glyphs(script.Shape("بب"));  // beh beh
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(pair.size(), 2u);
    // The same letter twice must give two different shapes, and neither may be the one it has when
    // it stands alone.
    EXPECT_NE(pair[0], pair[1]) << "the final and the initial form differ";
    EXPECT_NE(pair[0], alone[0]);
    EXPECT_NE(pair[1], alone[0]);

    // One level per code point: 0 for text that runs left to right, 1 for right to left.
    EXPECT_EQ(ShapedScript::Levels(U"truck"), std::vector<int>(5, 0));
    EXPECT_EQ(ShapedScript::Levels(U"كلب"), std::vector<int>(3, 1));

    RichText::Style style;
    style.size = 30;
    // "level 1": the word first in reading order is on the right, the number left of it.
    const auto level = TextLayout::Lay({{"المرحلة 1", style}}, {0, 0, 600, 60},
                                       TextAnchor::MiddleCenter, 1, *painter.font(), &script);
    ASSERT_EQ(level.size(), 3u);  // number, space, word
    // Pieces are listed from left to right as they appear on screen, so the number, read last,
    // comes first.
    EXPECT_EQ(level[0].text, "1");
    EXPECT_FALSE(level[0].shaped);
    EXPECT_TRUE(level[2].shaped);
    EXPECT_LT(level[0].topLeft.x, level[2].topLeft.x);
    // Two words: the first one read is the rightmost.
    const std::string first = "مرحبا", second = "بك";
    const auto words = TextLayout::Lay({{first + " " + second, style}}, {0, 0, 600, 60},
                                       TextAnchor::MiddleCenter, 1, *painter.font(), &script);
    ASSERT_EQ(words.size(), 3u);
    // A shaped piece holds the joined forms and not the letters typed, so it is compared with the
    // shaper's output for the same word.
    EXPECT_EQ(words[2].text, script.Shape(first));
    EXPECT_EQ(words[0].text, script.Shape(second));
    for (const auto& p : words) {
        // Only shaped pieces can be cut into three-byte characters; a plain space would be too
        // short to decode.
        if (!p.shaped) continue;
        EXPECT_GT(p.width, 5) << "shaped glyphs advance";
        for (const std::string& g : glyphs(p.text)) {
            // Puts the code point together from 4, 6 and 6 bits: bytes EF BA 91 give F000 | E80 |
            // 11, which is U+FE91.
            const unsigned cp = (unsigned(static_cast<unsigned char>(g[0])) & 0x0F) << 12 |
                                (unsigned(static_cast<unsigned char>(g[1])) & 0x3F) << 6 |
                                (unsigned(static_cast<unsigned char>(g[2])) & 0x3F);
            const ImFontGlyph* glyph = painter.font()->FindGlyphNoFallback(ImWchar(cp));
            ASSERT_NE(glyph, nullptr) << std::hex << cp;
            EXPECT_NE(glyph, painter.font()->FallbackGlyph);
        }
    }
    // Without the shaper the same text keeps the left-to-right path.
    const auto plain = TextLayout::Lay({{first, style}}, {0, 0, 600, 60}, TextAnchor::MiddleCenter,
                                       1, *painter.font());
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_FALSE(plain[0].shaped);
}

}  // namespace
}  // namespace quill::test
