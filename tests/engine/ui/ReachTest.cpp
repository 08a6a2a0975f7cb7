/*
 * Checks whether a press at a button's centre would reach that button, and which object takes a
 * press that lands on a given one. Each ReachCase changes a common scene in which the button is
 * reachable, then UiGraphics::OnTop is asked for the verdict. The last test calls
 * EventSystem::PressTarget directly, which climbs from the object hit to one that handles presses.
 */
#include <functional>
#include <ostream>

#include "UiTestScene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGraphics.h"

namespace quill::test {
namespace {

// A button with a label child, and a panel drawn after it that a case may move over it.
struct ReachScene {
    GameObject* canvas;
    GameObject* button;
    GameObject* label;
    GameObject* panel;
};

struct ReachCase {
    const char* name;
    std::function<void(ReachScene&)> change;
    // What OnTop must return for the button after the change.
    bool reached;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

const ReachCase kReach[] = {
    {"AButtonInTheOpenIsReached", [](ReachScene&) {}, true},
    {"APanelDrawnOverItCoversIt",
     [](ReachScene& s) {
         // Centred, the 300x200 panel covers 150 to each side and 100 up and down, which takes in
         // the button's centre at (100, 50).
         s.panel->transform()->SetLocalPosition({0, 0, 0});
     },
     false},
    {"APanelThatLetsPointersThroughDoesNot",
     [](ReachScene& s) {
         s.panel->transform()->SetLocalPosition({0, 0, 0});
         s.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
     },
     true},
    {"ItsOwnLabelOnTopPassesThePressToIt",
     [](ReachScene& s) { s.label->GetComponent<Image>()->raycastTarget = true; }, true},
    {"OffTheScreenIsNotReached",
     [](ReachScene& s) {
         // Puts the centre at x = 640 + 900 = 1540, beyond the 1280 pixel wide screen.
         s.button->transform()->SetLocalPosition({900, 0, 0});
     },
     false},
    {"AnInactiveButtonIsNotReached", [](ReachScene& s) { s.button->SetActive(false); }, false},
    {"AButtonWithNoTargetGraphicTakesNoPress",
     [](ReachScene& s) { s.button->GetComponent<Image>()->raycastTarget = false; }, false},
};

class Reach : public UiTestScene, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, APressAtItsCentreReachesItOnlyWhenNothingTakesItFirst) {
    ReachScene s;
    s.canvas = MakeCanvas("Canvas");
    s.button = MakeImage("Button", s.canvas, {100, 50}, {160, 60});
    s.button->AddComponent<Button>();
    s.label = MakeImage("Label", s.button, {0, 0}, {160, 60});
    // The label covers the whole button and is drawn over it. Switched off as a target, it leaves
    // the button's own image to be hit; one case switches it on to show that a hit on a child
    // still counts for the button.
    s.label->GetComponent<Image>()->raycastTarget = false;
    // Made after the button, so drawn over it, but it starts well clear at the lower left,
    // spanning x from -550 to -250 around the centre.
    s.panel = MakeImage("Panel", s.canvas, {-400, -200}, {300, 200});
    GetParam().change(s);
    Vector2 centre;
    // No layout is run after the change, so OnTop has to work with the moved positions by itself.
    // Only the verdict is checked, not the point it writes to centre.
    EXPECT_EQ(UiGraphics::OnTop(*s.button, &centre), GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach, ::testing::ValuesIn(kReach),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares the fixture but is not parameterised, so GetParam must not be called here.
TEST_F(Reach, ThePressGoesToTheFirstObjectUpTheHierarchyThatTakesIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* button = MakeImage("Button", canvas, {0, 0}, {200, 100});
    button->AddComponent<Button>();
    GameObject* icon = MakeImage("Icon", button, {0, 0}, {50, 50});
    GameObject* loose = MakeImage("Loose", canvas, {400, 0}, {50, 50});
    // The icon has no Button, so its parent takes the press. The loose image has only the canvas
    // above it, and nothing there takes one.
    EXPECT_EQ(EventSystem::PressTarget(icon), button);
    EXPECT_EQ(EventSystem::PressTarget(loose), nullptr);
    EXPECT_EQ(EventSystem::PressTarget(nullptr), nullptr);
}

}  // namespace
}  // namespace quill::test
