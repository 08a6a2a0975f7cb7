/*
 * Checks which UI object a screen point hits. Each row of kHits starts from the same two-canvas
 * scene, makes one change through its lambda and names the object that UiGraphics::Raycast must
 * then return at the screen centre. A hit follows draw order backwards: what is drawn last wins,
 * unless the change takes it out of the running. A separate test checks the full list from
 * RaycastAll.
 */
#include <functional>
#include <ostream>

#include "UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGraphics.h"

namespace quill::test {
namespace {

// Two canvases: "Low" (sortingOrder 0, made second) holds Back and, drawn after it, Front, both
// covering the screen centre; "High" holds Top, away from the centre unless a case moves it.
struct Scene {
    GameObject* low;
    GameObject* high;
    GameObject* back;
    GameObject* front;
    GameObject* top;
};

struct HitCase {
    const char* name;
    std::function<void(Scene&)> change;
    const char* want;  // nullptr: nothing hit
};
// GoogleTest finds this by overload and prints the row's name on failure instead of its raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

const HitCase kHits[] = {
    {"LaterSiblingIsOnTop", [](Scene&) {}, "Front"},
    {"NotARaycastTargetIsPassedThrough",
     [](Scene& s) { s.front->GetComponent<Image>()->raycastTarget = false; }, "Back"},
    {"GroupNotBlockingRaycastsIsPassedThrough",
     [](Scene& s) { s.front->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
    {"GroupNotBlockingAboveBothPassesToNothing",
     [](Scene& s) { s.low->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, nullptr},
    {"DisabledGroupDoesNotCount",
     [](Scene& s) {
         auto* g = s.front->AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         g->SetEnabled(false);
     },
     "Front"},
    {"GroupWithAlphaZeroStillBlocks",
     [](Scene& s) { s.front->AddComponent<CanvasGroup>()->alpha = 0; }, "Front"},
    {"InactiveObjectIsNotHit", [](Scene& s) { s.front->SetActive(false); }, "Back"},
    {"DisabledImageIsNotHit", [](Scene& s) { s.front->GetComponent<Image>()->SetEnabled(false); },
     "Back"},
    {"FlattenedImageIsNotHit",
     [](Scene& s) {
         // A zero scale on one axis leaves no area to hit, although the image is still active and
         // enabled.
         s.front->transform()->SetLocalScale({1, 0, 1});
     },
     "Back"},
    {"HigherSortingOrderCanvasWins",
     [](Scene& s) {
         // Moves Top to the centre of its canvas, where it covers x 615..665 and so the tested
         // point.
         s.top->transform()->SetLocalPosition({0, 0, 0});
     },
     "Top"},
    {"EqualSortingOrderLaterCanvasWins",
     [](Scene& s) {
         s.top->transform()->SetLocalPosition({0, 0, 0});
         s.high->GetComponent<Canvas>()->sortingOrder = 0;
         // "Low" was made after "High", so it is drawn later and takes the hit.
     },
     "Front"},
    {"DisabledCanvasIsNotHit", [](Scene& s) { s.low->GetComponent<Canvas>()->SetEnabled(false); },
     nullptr},
    {"ChildOfTheFrontIsAboveIt",
     [](Scene& s) {
         // Front is centred at x 660, so an offset of -20 puts Kid exactly on the tested point at
         // 640.
         UiTestScene::MakeImage("Kid", s.front, {-20, 0}, {10, 10});
     },
     "Kid"},
};

class Raycasts : public UiTestScene, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Raycasts, TopmostTargetUnderThePoint) {
    Scene s;
    s.high = MakeCanvas("High", 1);
    s.low = MakeCanvas("Low", 0);
    s.back = MakeImage("Back", s.low, {0, 0}, {300, 300});
    // Shifted by 20 but still over the centre: it covers x 610..710.
    s.front = MakeImage("Front", s.low, {20, 0}, {100, 100});
    s.top = MakeImage("Top", s.high, {-500, -300}, {50, 50});
    GetParam().change(s);
    GameObject* hit = UiGraphics::Raycast({640, 360});
    if (!GetParam().want) {
        // The streamed name is evaluated only when the check fails, that is when hit is not null.
        EXPECT_EQ(hit, nullptr) << hit->name;
    } else {
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name, GetParam().want);
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Raycasts, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs once outside the table, so it must not call GetParam(). B comes before A because it is the
// later sibling, and Elsewhere, at x 1015..1065, is missed.
TEST_F(Raycasts, AllHitsComeTopmostFirst) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas, {0, 0}, {300, 300});
    MakeImage("B", canvas, {0, 0}, {200, 200});
    MakeImage("Elsewhere", canvas, {400, 0}, {50, 50});
    std::vector<std::string> names;
    for (GameObject* g : UiGraphics::RaycastAll({640, 360})) names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace quill::test
