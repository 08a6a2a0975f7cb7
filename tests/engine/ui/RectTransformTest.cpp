/*
 * Checks the layout arithmetic of RectTransform and the way back from screen points to local ones.
 * Layout rows give anchors, pivot, offset, size and scale for a child of a fixed panel, and the
 * rectangle in screen pixels that must come out. Further tests change a parent, move the Transform
 * directly or re-parent it, and check that anchoredPosition and the screen rectangle still agree.
 * ScreenToLocal rows go the other way, through RectTransformUtility. Screen coordinates start at
 * the bottom left, with y pointing up.
 */
#include <ostream>

#include "UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace quill::test {
namespace {

// Uses EXPECT, so a failure reports all four numbers. The tolerance absorbs float rounding from
// scaling and rotation.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

// A child of a 400x200 panel centred on the canvas; the panel covers (440,260)-(840,460) on the
// 1280x720 screen when the canvas scale is 1.
struct Layout {
    const char* name;
    // Size is the anchor span times the panel size, plus sizeDelta: StretchedWithMargins is 400 -
    // 20 by 200 - 10. The pivot point sits at anchoredPosition from the anchors: in
    // TopRightCornerInset it is (840 - 5, 460 - 5) = (835,455), and taking off 60x40 gives the
    // corner (775,415).
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Scales about the pivot. A centred pivot grows 100x50 both ways to start at (540,310), while
    // a corner pivot keeps (640,360) and grows up and to the right.
    Vector3 localScale;
    Vector2 screen;
    // Picks between the screen's width ratio (0) and height ratio (1) to the 1280x720 reference.
    // At 2560x720 these are 2 and 1, so the same 100-unit child is 200 or 100 pixels wide.
    float matchWidthOrHeight;
    Rect want;
};
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

const Vector2 kMid{0.5f, 0.5f};
const Vector3 kOne{1, 1, 1};
const Vector2 kScreen{1280, 720};

// In ScreenTwiceTheReference the canvas scale is 2, so offsets grow along with sizes: the pivot is
// at 1280 + 2 * 10 = 1300, and half of the 200-pixel width to its left gives x 1200.
const Layout kLayouts[] = {
    {"CentredFixedSize",
     kMid,
     kMid,
     kMid,
     {0, 0},
     {100, 50},
     kOne,
     kScreen,
     0.5f,
     {590, 335, 100, 50}},
    {"PivotAtCornerOffset",
     kMid,
     kMid,
     {0, 0},
     {10, 20},
     {100, 50},
     kOne,
     kScreen,
     0.5f,
     {650, 380, 100, 50}},
    {"TopRightCornerInset",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {60, 40},
     kOne,
     kScreen,
     0.5f,
     {775, 415, 60, 40}},
    {"StretchedWithMargins",
     {0, 0},
     {1, 1},
     kMid,
     {0, 0},
     {-20, -10},
     kOne,
     kScreen,
     0.5f,
     {450, 265, 380, 190}},
    {"BottomStrip",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 10},
     {0, 30},
     kOne,
     kScreen,
     0.5f,
     {440, 270, 400, 30}},
    {"TransformScale",
     kMid,
     kMid,
     kMid,
     {0, 0},
     {100, 50},
     {2, 2, 1},
     kScreen,
     0.5f,
     {540, 310, 200, 100}},
    {"ScaledByPivotCorner",
     kMid,
     kMid,
     {0, 0},
     {0, 0},
     {100, 50},
     {2, 2, 1},
     kScreen,
     0.5f,
     {640, 360, 200, 100}},
    {"ScreenTwiceTheReference",
     kMid,
     kMid,
     kMid,
     {10, 0},
     {100, 50},
     kOne,
     {2560, 1440},
     0.5f,
     {1200, 670, 200, 100}},
    {"WideScreenMatchingHeight",
     kMid,
     kMid,
     kMid,
     {0, 0},
     {100, 50},
     kOne,
     {2560, 720},
     1.0f,
     {1230, 335, 100, 50}},
    {"WideScreenMatchingWidth",
     kMid,
     kMid,
     kMid,
     {0, 0},
     {100, 50},
     kOne,
     {2560, 720},
     0.0f,
     {1180, 310, 200, 100}},
};

class RectLayout : public UiTestScene, public ::testing::WithParamInterface<Layout> {};

TEST_P(RectLayout, ScreenRectFollowsAnchorsPivotSizeAndScale) {
    const Layout& l = GetParam();
    Canvas::SetScreenSize(l.screen);
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = l.matchWidthOrHeight;
    GameObject* panel = MakeRect("Panel", canvas, kMid, kMid, kMid, {0, 0}, {400, 200});
    GameObject* child = MakeRect("Child", panel, l.anchorMin, l.anchorMax, l.pivot,
                                 l.anchoredPosition, l.sizeDelta);
    child->transform()->SetLocalScale(l.localScale);
    auto* rt = child->GetComponent<RectTransform>();
    ExpectRect(rt->GetWorldRect(), l.want);
    // The Transform sits on the pivot, in screen pixels, so world positions can be copied
    // between UI objects.
    Rect r = rt->GetWorldRect();
    Vector3 pos = child->transform()->position();
    // In StretchedWithMargins, for example, 450 + 0.5 * 380 = 640.
    EXPECT_NEAR(pos.x, r.x + l.pivot.x * r.width, 1e-3);
    EXPECT_NEAR(pos.y, r.y + l.pivot.y * r.height, 1e-3);
    // Compared exactly: working out the Transform's position must not write a rounded value back
    // into anchoredPosition.
    EXPECT_EQ(rt->anchoredPosition(), l.anchoredPosition);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectLayout, ConstantPixelSizeUsesItsScaleFactor) {
    Canvas::SetScreenSize({1000, 1000});
    GameObject* canvas = MakeCanvas("Canvas");
    auto* c = canvas->GetComponent<Canvas>();
    c->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // The factor multiplies both offset and size, so 10 becomes 20 and 50 becomes 100. The
    // canvas's own rectangle stays the size of the screen.
    c->scaleFactor = 2;
    GameObject* child = MakeRect("Child", canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    ExpectRect(child->GetComponent<RectTransform>()->GetWorldRect(), {20, 20, 100, 100});
    ExpectRect(canvas->GetComponent<RectTransform>()->GetWorldRect(), {0, 0, 1000, 1000});
}

TEST_F(RectLayout, StretchedChildFollowsItsParentAndKeepsItsAnchoredPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, kMid, kMid, kMid, {0, 0}, {400, 200});
    GameObject* child = MakeRect("Child", panel, {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10});
    auto* rt = child->GetComponent<RectTransform>();
    // The panel now covers (340,210)-(940,510). The child keeps its 5-unit margin on all sides, so
    // it starts at (345,215) and is 590x290.
    panel->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
    ExpectRect(rt->GetWorldRect(), {345, 215, 590, 290});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{5, 5}));
}

TEST_F(RectLayout, OutsideMovesOfTheTransformBecomeTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Both anchors sit on one point, so sizeDelta is the full size and the offset is measured from
    // that corner.
    GameObject* a = MakeRect("A", canvas, {1, 1}, {1, 1}, kMid, {-100, -100}, {50, 50});
    auto* rt = a->GetComponent<RectTransform>();
    // Anchor reference is the canvas's top-right corner (640, 360) in canvas units.
    Vector3 local = a->transform()->localPosition();
    EXPECT_NEAR(local.x, 540, 1e-3);
    EXPECT_NEAR(local.y, 260, 1e-3);

    a->transform()->SetLocalPosition({600, 300, 0});  // what a local-move tween does
    // The new offset is worked out backwards from the anchor point: 600 - 640 = -40 and 300 - 360
    // = -60.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-40, -60}));

    // Re-parenting keeps the screen place and re-expresses it against the new anchors.
    GameObject* b = MakeRect("B", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    a->transform()->SetParent(b->transform(), true);
    // A's pivot is at (640 + 600, 360 + 300) = (1240,660) on screen. Its anchor is now B's
    // top-right corner at (300,300), which leaves (940,360).
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{940, 360}));
    ExpectRect(rt->GetWorldRect(), {1215, 635, 50, 50});
}

struct ScreenToLocal {
    const char* name;
    Vector2 pivot;
    float rotationZ;
    float scale;
    Vector2 screen;
    // The point in the rectangle's own units, measured from the pivot, with rotation and scale
    // undone. In Rotated the screen offset (10,20) turns back by 90 degrees to (20,-10).
    Vector2 local;
    // The minimum edge counts as inside and the maximum edge as outside. That is why Scaled fails:
    // its offset of 200 pixels halves to x 100, exactly the right edge.
    bool inside;
};
void PrintTo(const ScreenToLocal& c, std::ostream* os) {
    *os << c.name;
}

// A 200x100 rectangle whose pivot sits at the screen centre (640, 360).
const ScreenToLocal kScreenToLocal[] = {
    {"CentreIsOrigin", kMid, 0, 1, {640, 360}, {0, 0}, true},
    {"OffsetFromCentre", kMid, 0, 1, {700, 390}, {60, 30}, true},
    {"PivotAtCorner", {0, 0}, 0, 1, {650, 370}, {10, 10}, true},
    {"LeftOfCornerPivot", {0, 0}, 0, 1, {630, 370}, {-10, 10}, false},
    {"MinEdgeIsInside", kMid, 0, 1, {540, 310}, {-100, -50}, true},
    {"MaxEdgeIsOutside", kMid, 0, 1, {740, 360}, {100, 0}, false},
    {"Rotated", kMid, 90, 1, {650, 380}, {20, -10}, true},
    {"RotatedOutsideTheRotatedShape", kMid, 90, 1, {720, 360}, {0, -80}, false},
    {"Scaled", kMid, 0, 2, {840, 400}, {100, 20}, false},
    {"ScaledInside", kMid, 0, 2, {820, 400}, {90, 20}, true},
};

class ScreenPoints : public UiTestScene, public ::testing::WithParamInterface<ScreenToLocal> {};

TEST_P(ScreenPoints, ConvertToLocalAndTestContainment) {
    const ScreenToLocal& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    // Anchors at the middle and a zero offset put the pivot on the screen centre whatever the
    // pivot is, so rotation and scale turn about (640,360).
    GameObject* go = MakeRect("Pad", canvas, kMid, kMid, c.pivot, {0, 0}, {200, 100});
    go->transform()->SetLocalEulerAngles({0, 0, c.rotationZ});
    go->transform()->SetLocalScale({c.scale, c.scale, 1});
    auto* rt = go->GetComponent<RectTransform>();
    Vector2 local;
    // True means that the point could be projected onto the rectangle's plane, not that it is
    // inside: rows that want false for inside still expect true here.
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, &local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3);
    EXPECT_NEAR(local.y, c.local.y, 1e-3);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenPoints, ::testing::ValuesIn(kScreenToLocal),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenPoints, EdgeOnOrFlattenedRectanglesContainNothing) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeRect("Pad", canvas, kMid, kMid, kMid, {0, 0}, {200, 100});
    auto* rt = go->GetComponent<RectTransform>();
    Vector2 local;
    // Turned edge-on, the plane runs along the line of sight, so the screen point has no single
    // place on it and the conversion must report failure.
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640, 360}, nullptr, &local));
    // Rotation is undone first, so the next check fails on the zero scale alone.
    go->transform()->SetLocalEulerAngles({0, 0, 0});
    go->transform()->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {640, 360}));
}

}  // namespace
}  // namespace quill::test
