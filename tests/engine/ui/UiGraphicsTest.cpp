/*
 * Checks the flat list of draw items that UiGraphics::Collect makes from the live UI objects.
 * Tests build a small hierarchy, change components, collect, and look at order, screen geometry,
 * text runs and final colours. Collect returns the state at the time of the call, so a test that
 * changes a control collects again. The list is in draw order, later items on top. Objects that
 * are inactive, disabled or hidden by a transparent group are left out of it.
 */
#include <ostream>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGraphics.h"

namespace quill::test {
namespace {

std::vector<std::string> Names(const std::vector<UiGraphics::Item>& items) {
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i.object->name);
    return out;
}

const UiGraphics::Item* Find(const std::vector<UiGraphics::Item>& items, const std::string& name) {
    // Must loop by reference, because the returned pointer points into items. It stays good only
    // as long as that vector lives unchanged, and it is null if no item has the name.
    for (auto& i : items)
        if (i.object->name == name) return &i;
    return nullptr;
}

TEST_F(UiTestScene, DrawOrderIsCanvasOrderThenHierarchy) {
    // Made first but with the higher order, so its Popup still comes last.
    GameObject* over = MakeCanvas("Over", 5);
    GameObject* main = MakeCanvas("Main", 0);
    MakeImage("Popup", over, {0, 0}, {10, 10});
    GameObject* a = MakeImage("A", main, {0, 0}, {10, 10});
    MakeImage("A1", a, {0, 0}, {10, 10});
    MakeImage("A2", a, {0, 0}, {10, 10});
    MakeImage("B", main, {0, 0}, {10, 10});
    // Hidden is switched off as an object and Off only in its Image; either is enough to be left
    // out.
    MakeImage("Hidden", main, {0, 0}, {10, 10})->SetActive(false);
    MakeImage("Off", main, {0, 0}, {10, 10})->GetComponent<Image>()->SetEnabled(false);
    GameObject* nested = MakeRect("Nested", a, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // A disabled canvas inside another one takes its whole subtree out, although the outer canvas
    // is still drawn.
    nested->AddComponent<Canvas>()->SetEnabled(false);
    MakeImage("InDisabledCanvas", nested, {0, 0}, {10, 10});
    // Parents come before their children, and A's children come before its next sibling B.
    EXPECT_EQ(Names(UiGraphics::Collect()),
              (std::vector<std::string>{"A", "A1", "A2", "B", "Popup"}));
}

TEST_F(UiTestScene, ItemsCarryScreenGeometryFillAndText) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = MakeImage("Health", canvas, {100, 50}, {200, 20});
    auto* image = bar->GetComponent<Image>();
    image->sprite = "ui/bar";
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    // Values above 1 are clamped on setting, so 1.5 reads back as 1.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1);
    image->SetFillAmount(0.25f);
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    // Anchors and pivot are all at the top left, so the offset (10,-10) leads right and down from
    // the screen's corner.
    GameObject* label = MakeRect("Coins", canvas, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {120, 30});
    auto* text = label->AddComponent<Text>();
    text->text = "<color=yellow>$</color>100";
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleRight;
    // Set after the objects were made: Collect must use the new canvas scale of 2, not one
    // remembered from before.
    Canvas::SetScreenSize({2560, 1440});

    auto items = UiGraphics::Collect();
    ASSERT_EQ(items.size(), 2u);
    const auto& b = items[0];
    EXPECT_EQ(b.kind, UiGraphics::Item::Kind::Image);
    EXPECT_EQ(b.sprite, "ui/bar");
    EXPECT_EQ(b.fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(b.fillAmount, 0.25f);
    // Centre (1280 + 200, 720 + 100); rotated a quarter turn, so 40 wide and 400 tall on screen.
    EXPECT_NEAR(b.screenRect.x, 1460, 1e-2);
    EXPECT_NEAR(b.screenRect.y, 620, 1e-2);
    EXPECT_NEAR(b.screenRect.width, 40, 1e-2);
    EXPECT_NEAR(b.screenRect.height, 400, 1e-2);
    const auto& t = items[1];
    EXPECT_EQ(t.kind, UiGraphics::Item::Kind::Text);
    EXPECT_EQ(t.alignment, TextAnchor::MiddleRight);
    // Run sizes stay in canvas units, as the 20 below shows, and this carries the factor to
    // pixels.
    EXPECT_NEAR(t.pixelsPerUnit, 2, 1e-4);
    ASSERT_EQ(t.runs.size(), 2u);
    EXPECT_EQ(t.runs[0].text, "$");
    EXPECT_EQ(t.runs[0].style.color, *Color::Parse("yellow"));
    EXPECT_EQ(t.runs[1].text, "100");
    EXPECT_EQ(t.runs[1].style.size, 20);
    // Top-left corner of the screen, inset 10 units (20 pixels).
    EXPECT_NEAR(t.screenRect.x, 20, 1e-2);
    EXPECT_NEAR(t.screenRect.yMax(), 1420, 1e-2);
    EXPECT_NEAR(t.screenRect.width, 240, 1e-2);
}

struct AlphaCase {
    const char* name;
    float panelGroup;  // < 0: no group on the panel
    float itemGroup;   // < 0: no group on the item
    // If set, groups above the item no longer count, but the item's own group still does.
    bool itemIgnoresParents;
    // Has no effect in rows without a group on the panel.
    bool panelGroupEnabled;
    float want;  // alpha of a graphic coloured with alpha 0.8; < 0: left out
};
void PrintTo(const AlphaCase& c, std::ostream* os) {
    *os << c.name;
}

// The graphic's 0.8 is multiplied by the groups that count: 0.8 * 0.5 * 0.5 = 0.2 for two of them,
// and 0.8 * 0.5 = 0.4 when the panel's group is ignored or disabled. An alpha of 0 in either group
// drops the item from the list.
const AlphaCase kAlphas[] = {
    {"NoGroups", -1, -1, false, true, 0.8f},
    {"OneGroup", 0.5f, -1, false, true, 0.4f},
    {"NestedGroupsMultiply", 0.5f, 0.5f, false, true, 0.2f},
    {"IgnoringParents", 0.5f, 0.5f, true, true, 0.4f},
    {"DisabledGroupCountsForNothing", 0.5f, 0.5f, false, false, 0.4f},
    {"TransparentGroupHidesEverythingBelow", 0, 1, false, true, -1},
    {"TransparentInnerGroup", 1, 0, false, true, -1},
};

class GroupAlpha : public UiTestScene, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(GroupAlpha, MultipliesIntoImagesAndTextRuns) {
    const AlphaCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {300, 300});
    panel->GetComponent<Image>()->color = {1, 1, 1, 1};
    GameObject* item = MakeImage("Item", panel, {0, 0}, {100, 100});
    item->GetComponent<Image>()->color = {1, 0, 0, 0.8f};
    // A child of the item, so both the item's group and the panel's apply to the text too.
    GameObject* label = MakeRect("Label", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<Text>();
    text->color = {0, 0, 0, 0.8f};
    // CC is 204 / 255 = 0.8, the same as the text's own alpha. If the two were multiplied instead
    // of replaced, the second run would show 0.64 times the group alpha.
    text->text = "a<color=#00FF00CC>b</color>";
    if (c.panelGroup >= 0) {
        auto* g = panel->AddComponent<CanvasGroup>();
        g->alpha = c.panelGroup;
        g->SetEnabled(c.panelGroupEnabled);
    }
    if (c.itemGroup >= 0) {
        auto* g = item->AddComponent<CanvasGroup>();
        g->alpha = c.itemGroup;
        g->ignoreParentGroups = c.itemIgnoresParents;
    }
    auto items = UiGraphics::Collect();
    const auto* img = Find(items, "Item");
    const auto* txt = Find(items, "Label");
    if (c.want < 0) {
        EXPECT_EQ(img, nullptr);
        EXPECT_EQ(txt, nullptr);
        return;
    }
    ASSERT_NE(img, nullptr);
    ASSERT_NE(txt, nullptr);
    EXPECT_NEAR(img->color.a, c.want, 1e-5);
    // Groups change alpha only; red keeps its full value.
    EXPECT_EQ(img->color.r, 1);
    // Takes the graphic's own 0.8 back out of the wanted result, leaving the product of the
    // groups: 0.2 / 0.8 = 0.25 for NestedGroupsMultiply.
    float group = c.want / 0.8f;
    EXPECT_NEAR(img->groupAlpha, group, 1e-5);
    EXPECT_NEAR(txt->color.a, c.want, 1e-5);
    ASSERT_EQ(txt->runs.size(), 2u);
    EXPECT_NEAR(txt->runs[0].style.color.a, c.want, 1e-5);
    // The colour tag replaces the text's alpha; groups still multiply it.
    EXPECT_NEAR(txt->runs[1].style.color.a, 0.8f * group, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupAlpha, ::testing::ValuesIn(kAlphas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTestScene, ControlsTintTheirGraphics) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeImage("Buy", canvas, {0, 0}, {100, 40});
    auto* button = go->AddComponent<Button>();
    GameObject* sw = MakeImage("Switch", canvas, {200, 0}, {60, 30});
    GameObject* check = MakeImage("Check", sw, {0, 0}, {20, 20});
    auto* toggle = sw->AddComponent<Toggle>();
    toggle->graphic = check->GetComponent<Image>();
    // Switch has its own Image beside the toggle. With no transition the toggle must leave that
    // image white, so just the check mark shows its state.
    toggle->transition = Selectable::Transition::None;

    auto items = UiGraphics::Collect();
    EXPECT_EQ(Find(items, "Buy")->color, Color::white());
    EXPECT_EQ(Find(items, "Check")->color.a, 1);
    button->SetInteractable(false);
    toggle->SetIsOn(false);
    // The first list still holds the old colours, so it is replaced by a fresh one.
    items = UiGraphics::Collect();
    // The image is white, so the tint comes through unchanged as disabledColor.
    EXPECT_EQ(Find(items, "Buy")->color, button->disabledColor);
    // A toggle that is off gives its graphic alpha 0 but keeps it in the list, unlike a
    // transparent group, which removes the item.
    EXPECT_EQ(Find(items, "Check")->color.a, 0);
    EXPECT_EQ(Find(items, "Switch")->color, Color::white());
}

}  // namespace
}  // namespace quill::test
