/*
 * Checks that UI layout runs when something it reads has changed and is skipped when nothing has,
 * whether a hit test, a world tick or UpdateLayoutIfChanged asks for it. Every test starts from
 * MakeCornerScene, which lays its small tree out once, so later changes are measured from a
 * settled state. Expected positions are screen pixels counted from the bottom-left, with the
 * canvas centre at (640, 360) on the default screen. The parameterised test applies one Mutation,
 * then compares where the corner image lands.
 */
#include <functional>
#include <ostream>

#include "UiTestScene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphics.h"

namespace quill::test {
namespace {

const Vector2 kCentred{0.5f, 0.5f};
const Vector2 kTopRightCorner{1, 1};

// A 400x200 panel centred on the screen with a 50x50 image in its top-right corner, laid out.
struct CornerScene {
    GameObject* canvas;
    GameObject* panel;
    GameObject* corner;
    GameObject* marker;  // a centred image code moves by its Transform
};

// The closing UpdateLayout leaves nothing pending. Without it the tests that first expect
// UpdateLayoutIfChanged to return false would fail before they change anything.
CornerScene MakeCornerScene() {
    CornerScene s;
    s.canvas = UiTestScene::MakeCanvas("Canvas");
    s.panel =
        UiTestScene::MakeRect("Panel", s.canvas, kCentred, kCentred, kCentred, {0, 0}, {400, 200});
    s.corner = UiTestScene::MakeRect("Corner", s.panel, kTopRightCorner, kTopRightCorner,
                                     kTopRightCorner, {0, 0}, {50, 50});
    s.corner->AddComponent<Image>();
    // Centred at (340, 360), left of the panel's edge at 440, so it never lies under the points
    // that the hit test probes.
    s.marker = UiTestScene::MakeImage("Marker", s.canvas, {-300, 0}, {20, 20});
    UiGraphics::UpdateLayout();
    return s;
}

void ExpectAt(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

TEST_F(UiTestScene, HitTestAfterAParentResizedFindsTheChildWhereItNowIs) {
    CornerScene s = MakeCornerScene();
    // The middle of the 50x50 image once the panel is 800x400: half the panel out from the screen
    // centre, then 25 back in, which is (1015, 535). Before the resize the panel ends at x = 840,
    // so the first raycast finds nothing there.
    const Vector2 newCorner{640 + 400 - 25, 360 + 200 - 25};
    EXPECT_EQ(UiGraphics::Raycast(newCorner), nullptr);
    s.panel->GetComponent<RectTransform>()->SetSizeDelta({800, 400});
    // No frame in between: the hit test lays out what it tests.
    EXPECT_EQ(UiGraphics::Raycast(newCorner), s.corner);
    // The image's old middle, (815, 435), is still inside the grown panel, but the panel has no
    // graphic of its own to be hit.
    EXPECT_EQ(UiGraphics::Raycast({640 + 200 - 25, 360 + 100 - 25}), nullptr);
}

TEST_F(UiTestScene, TheFrameLaysOutTheChildrenOfAResizedRectangle) {
    CornerScene s = MakeCornerScene();
    ExpectAt(s.corner->transform()->position(), {840, 460, 0});
    s.panel->GetComponent<RectTransform>()->SetSizeDelta({800, 400});
    // No layout call is made here: the tick alone has to bring the child from 640 + 200 to 640 +
    // 400.
    World::Get().Tick(1.0 / 60);
    ExpectAt(s.corner->transform()->position(), {1040, 560, 0});
}

TEST_F(UiTestScene, AnOutsideMoveIsTakenInAsTheWholeLayoutWould) {
    CornerScene s = MakeCornerScene();
    auto* rt = s.marker->GetComponent<RectTransform>();
    EXPECT_FALSE(UiGraphics::UpdateLayoutIfChanged());
    s.marker->transform()->SetLocalPosition({123.25f, -40.5f, 0});
    EXPECT_TRUE(UiGraphics::UpdateLayoutIfChanged());
    // Kept as the exact value, not the rounded target, so that the comparison after the full
    // layout shows any drift between the two ways of reaching this position.
    const Vector3 taken = s.marker->transform()->localPosition();
    EXPECT_NEAR(rt->anchoredPosition().x, 123.25f, 1e-4);
    EXPECT_NEAR(rt->anchoredPosition().y, -40.5f, 1e-4);
    // A layout from the roots now changes nothing.
    UiGraphics::UpdateLayout();
    EXPECT_EQ(s.marker->transform()->localPosition(), taken);
    EXPECT_FALSE(UiGraphics::UpdateLayoutIfChanged());
}

// Each change a layout reads makes the frame's layout run; with nothing changed it is skipped.
struct Mutation {
    const char* name;
    std::function<void(CornerScene&)> apply;
    // Where the corner image is on the screen afterwards (its pivot, the top-right corner).
    Vector3 corner;
};
void PrintTo(const Mutation& m, std::ostream* os) {
    *os << m.name;
}

class LayoutMutation : public UiTestScene, public ::testing::WithParamInterface<Mutation> {};

// The check before the change proves that the change itself triggers the layout. The check at the
// end proves that the layout used it up, as otherwise every later frame would lay out again.
TEST_P(LayoutMutation, MakesTheFrameLayOutAgainOnce) {
    CornerScene s = MakeCornerScene();
    EXPECT_FALSE(UiGraphics::UpdateLayoutIfChanged());
    GetParam().apply(s);
    EXPECT_TRUE(UiGraphics::UpdateLayoutIfChanged());
    ExpectAt(s.corner->transform()->position(), GetParam().corner);
    EXPECT_FALSE(UiGraphics::UpdateLayoutIfChanged());
}

// Unchanged, the corner would be at (840, 460): the centre plus half of 400x200. Half of 600x300
// gives (640 + 300, 360 + 150) = (940, 510).
const Mutation kMutations[] = {
    {"SizeOfTheParent",
     [](CornerScene& s) {
         s.panel->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
     },
     {940, 510, 0}},
    {"AnchorsOfTheParent",
     [](CornerScene& s) {
         auto* rt = s.panel->GetComponent<RectTransform>();
         // With both anchors at the canvas's bottom-left, the panel's centre sits on the screen
         // origin and its corner is at half its size, (200, 100).
         rt->SetAnchorMin({0, 0});
         rt->SetAnchorMax({0, 0});
     },
     {200, 100, 0}},
    {"ParentMovedByItsTransform",
     [](CornerScene& s) {
         s.panel->transform()->SetLocalPosition({10, 20, 0});
     },
     {850, 480, 0}},
    {"ScreenSize",
     [](CornerScene&) {
         // On a screen twice as large the canvas scales by 2, so the corner is at 1280 + 2 * 200
         // and 720 + 2 * 100.
         Canvas::SetScreenSize({2560, 1440});
     },
     {1680, 920, 0}},
    {"CanvasScaling",
     [](CornerScene& s) {
         auto* canvas = s.canvas->GetComponent<Canvas>();
         canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
         // The screen centre stays at (640, 360) while the panel's half size doubles to 400x200.
         canvas->scaleFactor = 2;
     },
     {1040, 560, 0}},
    {"PanelSwitchedOffAndOn",
     [](CornerScene& s) {
         s.panel->SetActive(false);
         // Resized while inactive: the new size must still count once the panel is active again.
         s.panel->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
         s.panel->SetActive(true);
     },
     {940, 510, 0}},
    {"ChildMovedToAnotherParent",
     [](CornerScene& s) { s.corner->transform()->SetParent(s.canvas->transform(), false); },
     {1280, 720, 0}},
};
// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(UiLayout, LayoutMutation, ::testing::ValuesIn(kMutations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
