// Guidance aids and the end cinematic: the on-screen indicator's clamp, the arrow, the guide
// lines, the orbiting end camera and its target, the large map and the minimap's followed
// object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/CarArrow.h"
#include "game/mission/CarParkingPoint.h"
#include "game/mission/HeliLineRenderer.h"
#include "game/mission/HeliMinimapFollow.h"
#include "game/mission/LargeMap.h"
#include "game/mission/LateBinding.h"
#include "game/mission/MinimapFollow.h"
#include "game/mission/MissionCompleteCinimatic.h"
#include "game/mission/NGameController.h"
#include "game/mission/Navigation.h"
#include "game/mission/OnScreenTarget.h"
#include "game/mission/RopeRenderer.h"
#include "game/session/GameManager.h"
#include "packages/drone/DroneController.h"
#include "packages/minimap/Minimap.h"
#include "packages/vehicle/KestroCamera.h"

namespace quill::test {
namespace {

constexpr double kGuidanceFrame = 1.0 / 60;

void Ticks(int n) {
    for (int i = 0; i < n; ++i) World::Get().Tick(kGuidanceFrame);
}

// The tolerance applies to the axes separately, so the distance between the points may be slightly
// larger than it.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Swaps in a fresh game manager for the test and puts the old one back afterwards, along with the
// screen size. Tests may therefore change either freely.
class Guidance : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        // Copied before the next line overwrites the singleton.
        gm = GameManager::Instance();
        GameManager::Instance() = GameManager();
        saved = {Screen::width, Screen::height};
    }
    void TearDown() override {
        GameManager::Instance() = gm;
        Screen::width = saved[0];
        Screen::height = saved[1];
        // The canvas is told the size separately from Screen, so restoring the two fields above
        // would not be enough.
        Canvas::SetScreenSize({float(saved[0]), float(saved[1])});
        // Both statics may point at components that the world reset below destroys, so they must
        // not outlive it.
        NGameController::Instance = nullptr;
        MissionCompleteCinimatic::Instance = nullptr;
        World::Get().Reset();
    }
    GameManager gm;
    std::vector<int> saved;
};

// --- OnScreenTarget --------------------------------------------------------------------------

struct ClampCase {
    // Becomes part of the test name, so only letters, digits and underscores will do.
    std::string label;
    Vector3 screen;  // where the camera sees the target (z: distance ahead, negative behind)
    float x, y;      // where the indicator must be
};
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.label;
}

class OnScreenClamp : public Guidance, public ::testing::WithParamInterface<ClampCase> {};

// With a margin of 50 on a 1080 by 1920 screen, x must stay within 50 to 1030 and y within 50 to
// 1870. The component keeps the upper limits in screenWidth and screenHeight.
TEST_P(OnScreenClamp, IndicatorStaysFiftyPixelsInside) {
    const ClampCase& c = GetParam();
    Screen::width = 1080;
    Screen::height = 1920;
    Canvas::SetScreenSize({1080, 1920});
    std::vector<std::string> logs;
    // The callback writes to a local vector, so it has to be removed before this function returns.
    int cap = Debug::AddCapture([&](LogLevel, const std::string& m) { logs.push_back(m); });

    GameObject* camGo = GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<Camera>();
    GameObject* target = GameObject::Create("Target");
    // Works backwards from the wanted screen point to a world position. A negative z puts the
    // target behind the camera.
    target->transform()->SetPosition(cam->ScreenToWorldPoint(c.screen));

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* indicatorGo = GameObject::Create("Indicator");
    indicatorGo->transform()->SetParent(canvas->transform(), false);
    auto* indicator = indicatorGo->AddComponent<RectTransform>();

    GameObject* holder = GameObject::Create("OnScreen");
    // Kept inactive until camera, target and indicator are assigned, so the component does not
    // start with missing references.
    holder->SetActive(false);
    auto* ost = holder->AddComponent<OnScreenTarget>();
    ost->cam = cam;
    ost->target = target->transform();
    ost->onScreenIndicator = indicator;
    holder->SetActive(true);
    Ticks(2);
    // Done ahead of the ASSERT below, which can leave the function early.
    Debug::RemoveCapture(cap);

    EXPECT_FLOAT_EQ(ost->screenWidth, 1030);
    EXPECT_FLOAT_EQ(ost->screenHeight, 1870);
    ASSERT_FALSE(logs.empty());
    // The size must be the first line logged since the capture began, so another log line during
    // setup would fail this check.
    EXPECT_EQ(logs.front(), "1030 x 1870");

    const Vector3 p = cam->WorldToScreenPoint(target->transform()->position());
    const Vector3 placed = indicator->transform()->position();
    EXPECT_NEAR(placed.x, c.x, 1e-2);
    EXPECT_NEAR(placed.y, c.y, 1e-2);
    // Depth is passed through unclamped; only x and y are limited.
    EXPECT_NEAR(placed.z, p.z, 1e-2);
    // The angle is taken from the unclamped point, measured from the screen's origin and not from
    // its centre. For (540, 960) it is atan2(960, 540), about 60.6 degrees.
    EXPECT_NEAR(ost->rotation, std::atan2(p.y, p.x) * 180 / 3.14159265358979, 1e-3);
}

// "OnRightMargin" is visible on the screen but past the limit, so 1050 is pulled back to 1030. The
// two "Behind" cases show that points behind the camera are clamped like the rest and not
// mirrored: (300, 900) stays where it is.
INSTANTIATE_TEST_SUITE_P(Screen1080, OnScreenClamp,
                         ::testing::Values(ClampCase{"Inside", {540, 960, 20}, 540, 960},
                                           ClampCase{"LeftOfScreen", {-300, 700, 20}, 50, 700},
                                           ClampCase{"RightOfScreen", {1400, 700, 20}, 1030, 700},
                                           ClampCase{"OnRightMargin", {1050, 300, 20}, 1030, 300},
                                           ClampCase{"Below", {500, -40, 20}, 500, 50},
                                           ClampCase{"AboveRight", {2000, 4000, 20}, 1030, 1870},
                                           ClampCase{"BehindLeftLow", {-500, -500, -20}, 50, 50},
                                           ClampCase{"BehindInside", {300, 900, -20}, 300, 900}),
                         [](const auto& info) { return info.param.label; });

// --- CarArrow --------------------------------------------------------------------------------

TEST_F(Guidance, ArrowPointsAtTheParkingPointFoundAtStart) {
    GameObject* point = GameObject::Create("CarParkingPoint");
    // Must exist before the first tick, because the arrow looks for its target when it starts.
    point->AddComponent<CarParkingPoint>();
    point->transform()->SetPosition({30, 0, 40});
    GameObject* arrowGo = GameObject::Create("Arrow");
    arrowGo->transform()->SetPosition({0, 3, 0});
    auto* arrow = arrowGo->AddComponent<CarArrow>();
    Ticks(1);
    ASSERT_EQ(arrow->target.get(), point->transform());

    // The target moves after the arrow has found it, so the direction must be worked out again in
    // later frames. For the first position the offset is (30, -3, 40), which normalises to about
    // (0.60, -0.06, 0.80).
    for (Vector3 where : {Vector3{30, 0, 40}, Vector3{-20, 0, -5}, Vector3{0, 3, -60}}) {
        point->transform()->SetPosition(where);
        Ticks(1);
        const Vector3 want = (where - arrowGo->transform()->position()).normalized();
        ExpectNear(arrowGo->transform()->forward(), want);
    }
}

// --- Navigation ------------------------------------------------------------------------------

TEST_F(Guidance, NavigationDrawsFromTheCameraTargetToTheFirstPathPointAfterThreeSeconds) {
    GameObject* controllerGo = GameObject::Create("Controller");
    controllerGo->SetActive(false);  // only its references are needed
    auto* controller = controllerGo->AddComponent<NGameController>();
    NGameController::Instance = controller;
    GameObject* rig = GameObject::Create("KestroCam");
    auto* follow = rig->AddComponent<KestroCamera>();
    controller->kestroCam = rig;
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({5, 0, 5});
    // The line's start is found through a chain: controller, camera rig, the rig's camera
    // component and its target. All of these must be linked before the three seconds are up.
    follow->target = car;

    GameObject* p0 = GameObject::Create("P0");
    p0->transform()->SetPosition({40, 0, 80});
    GameObject* p1 = GameObject::Create("P1");
    p1->transform()->SetPosition({-40, 0, 10});
    GameObject* navGo = GameObject::Create("Navigation");
    auto* line = navGo->AddComponent<LineRenderer>();
    // A copy of the initial points, to prove later that nothing is drawn during the wait.
    const std::vector<Vector3> untouched = line->positions;
    auto* nav = navGo->AddComponent<Navigation>();
    nav->lineRenderer = line;
    // The second point lies in a quite different direction, so drawing to the wrong one would
    // show.
    nav->pathPoints = {p0->transform(), p1->transform()};

    // 170 ticks are about 2.83 s, and the 20 that follow reach 3.17 s. The gap on both sides keeps
    // rounding of the summed steps from deciding the result.
    Ticks(170);  // under 3 s
    EXPECT_FALSE(nav->isReady);
    EXPECT_EQ(line->positions, untouched);

    Ticks(20);
    ASSERT_TRUE(nav->isReady);
    EXPECT_EQ(nav->player.get(), car->transform());
    // Moved after the component became ready, so the line has to follow the car and not a position
    // stored at that moment.
    car->transform()->SetPosition({9, 0, 12});
    Ticks(1);
    ASSERT_EQ(line->positionCount(), 2);
    ExpectNear(line->GetPosition(0), {9, 0, 12});
    ExpectNear(line->GetPosition(1), {40, 0, 80});
}

// --- HeliLineRenderer and RopeRenderer --------------------------------------------------------

TEST_F(Guidance, HeliLineGoesForGoodWithinFiftyUnitsUntilReactivated) {
    GameObject* heli = GameObject::Create("Heli");
    heli->tag = "Heli";
    heli->transform()->SetPosition({0, 30, 0});
    GameObject* target = GameObject::Create("Target");
    // 100 units from the helicopter, twice the distance at which the line disappears.
    target->transform()->SetPosition({0, 30, 100});
    GameObject* lineGo = GameObject::Create("HeliLine");
    auto* lr = lineGo->AddComponent<LineRenderer>();
    auto* hl = lineGo->AddComponent<HeliLineRenderer>();
    hl->lr = lr;
    hl->target = target->transform();
    Ticks(1);
    ASSERT_EQ(hl->heli.get(), heli->transform());
    ExpectNear(lr->GetPosition(0), {0, 30, 0});
    ExpectNear(lr->GetPosition(1), {0, 30, 100});

    heli->transform()->SetPosition({0, 30, 51});  // 49 away
    Ticks(1);
    EXPECT_FALSE(lineGo->activeSelf());
    // 120 units away again, but the inactive line gets no more updates and so cannot bring itself
    // back.
    heli->transform()->SetPosition({0, 30, -20});
    Ticks(5);
    EXPECT_FALSE(lineGo->activeSelf());
    // Still z 0 and not 51: the frame that hid the line did not move its start point.
    ExpectNear(lr->GetPosition(0), {0, 30, 0});

    // Activating it from outside resumes the updates, and the start point catches up with the
    // helicopter.
    lineGo->SetActive(true);
    Ticks(1);
    EXPECT_TRUE(lineGo->activeSelf());
    ExpectNear(lr->GetPosition(0), {0, 30, -20});
}

TEST_F(Guidance, RopeRunsFromItsObjectToTheTarget) {
    GameObject* hook = GameObject::Create("Hook");
    auto* line = hook->AddComponent<LineRenderer>();
    auto* rope = hook->AddComponent<RopeRenderer>();
    GameObject* load = GameObject::Create("Load");
    rope->lineRenderer = line;
    rope->target = load->transform();
    // The list must already hold two entries before the first frame has run.
    ASSERT_EQ(rope->points.size(), 2u);
    // Both ends move between the two rounds, so neither may be remembered from the first.
    for (auto [a, b] : {std::pair{Vector3{0, 20, 0}, Vector3{0, 5, 1}},
                        std::pair{Vector3{4, 18, -2}, Vector3{3, 2, -2}}}) {
        hook->transform()->SetPosition(a);
        load->transform()->SetPosition(b);
        Ticks(1);
        ASSERT_EQ(line->positionCount(), 2);
        ExpectNear(line->GetPosition(0), a);
        ExpectNear(line->GetPosition(1), b);
    }
}

// --- MissionCompleteCinimatic ----------------------------------------------------------------

TEST_F(Guidance, CinematicTargetSetByNameOrbitsThirtyDegreesASecond) {
    // The rig sits inactive in the scene until the controller plays it.
    GameObject* rig = GameObject::Create("MissionCompleteCinematic");
    // Inactive before the component is added, so that it wakes only when the test activates the
    // rig, with camera and target already set.
    rig->SetActive(false);
    auto* cinematic = rig->AddComponent<MissionCompleteCinimatic>();
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetParent(rig->transform(), false);
    cinematic->cam = camGo->transform();
    GameObject* point = GameObject::Create("ParkingPoint");
    const Vector3 centre{12, 0, -7};
    point->transform()->SetPosition(centre);

    // As the parking point does: by the registered type and field names.
    Component* found = LateBinding::Instance("MissionCompleteCinimatic");
    // The rig is still inactive here, so the lookup has to find a component that has not woken.
    ASSERT_EQ(found, cinematic);
    // The field takes an object as an instance id and must resolve it to the transform, which the
    // next check confirms. Renaming the type or the field in the registry would break this path
    // without a compile error.
    LateBinding::Set(*found, "target", Value::ObjectId(point->transform()->GetInstanceID()));
    ASSERT_EQ(cinematic->target.get(), point->transform());

    rig->SetActive(true);
    EXPECT_EQ(MissionCompleteCinimatic::Instance.get(), cinematic);
    // No tick has run since activation, so waking alone must place the camera: 20 up and 15 back
    // from (12, 0, -7) is (12, 20, -22).
    ExpectNear(camGo->transform()->position(), centre + Vector3{0, 20, -15});

    const Vector3 start = camGo->transform()->position() - centre;
    double elapsed = 0;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        // 180 ticks are 3 s, a quarter turn at 30 degrees a second.
        Ticks(180);
        elapsed += 180 * kGuidanceFrame;
        const Vector3 off = camGo->transform()->position() - centre;
        const float angle = float(elapsed * MissionCompleteCinimatic::kDegreesPerSecond);
        // Compared with a rotation computed afresh from the start, so small errors in the
        // component's steps may add up only to the tolerance. After the first quarter, the offset
        // (0, 20, -15) should be about (-15, 20, 0).
        ExpectNear(off, Quaternion::AngleAxis(angle, Vector3::up()) * start, 2e-2f);
        const Vector3 look = (centre - camGo->transform()->position()).normalized();
        // Orbiting is not enough: the camera must also keep facing the centre.
        ExpectNear(camGo->transform()->forward(), look, 1e-3f);
    }
    // 12 s: once round.
    ExpectNear(camGo->transform()->position() - centre, start, 2e-2f);
}

// --- LargeMap --------------------------------------------------------------------------------

struct MapCase {
    std::string missionType;
    // Chooses which of the two cameras is on before the map opens; the main one gets the opposite
    // state.
    bool heliCamBefore;
    bool mainAfterClose, heliAfterClose;
};
void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.missionType;
}

class LargeMapButtons : public Guidance, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LargeMapButtons, OpenHidesRigAndControlsCloseBringsBackTheMissionsRig) {
    const MapCase& c = GetParam();
    // Set before the buttons are pressed, since closing the map depends on the mission type.
    GameManager::Instance().missionType = c.missionType;
    auto make = [](const char* n, bool on) {
        GameObject* g = GameObject::Create(n);
        g->SetActive(on);
        return g;
    };
    GameObject* map = make("Map", false);
    GameObject* mainCam = make("KestroCam", !c.heliCamBefore);
    GameObject* heliCam = make("HeliCam", c.heliCamBefore);
    GameObject* parts = make("Controls", true);
    GameObject* close = make("CloseMapButton", false);
    auto* lm = GameObject::Create("LargeMap")->AddComponent<LargeMap>();
    lm->map = map;
    lm->mainCamera = mainCam;
    lm->heliCam = heliCam;
    lm->mapParts = parts;
    lm->closeMapButton = close;

    // Goes through the registered method name rather than a direct call, so the registration is
    // tested too.
    lm->CallMethod("ShowMapButton", {});
    EXPECT_TRUE(map->activeSelf());
    EXPECT_TRUE(close->activeSelf());
    EXPECT_FALSE(mainCam->activeSelf());
    EXPECT_FALSE(parts->activeSelf());
    // Opening switches off the main camera but leaves the helicopter's as it was.
    EXPECT_EQ(heliCam->activeSelf(), c.heliCamBefore);

    lm->CallMethod("CloseMapButton", {});
    EXPECT_FALSE(map->activeSelf());
    EXPECT_FALSE(close->activeSelf());
    EXPECT_TRUE(parts->activeSelf());
    // Closing goes by the mission type, not by which camera was on before the map opened.
    EXPECT_EQ(mainCam->activeSelf(), c.mainAfterClose);
    EXPECT_EQ(heliCam->activeSelf(), c.heliAfterClose);
}

// "HeliUnloading" starts with only the helicopter camera on and ends with both on, so a type
// beginning with "Heli" does not by itself keep the main camera off.
INSTANTIATE_TEST_SUITE_P(MissionTypes, LargeMapButtons,
                         ::testing::Values(MapCase{"HeliFlying", true, false, true},
                                           MapCase{"CarLoading", false, true, false},
                                           MapCase{"HeliUnloading", true, true, true},
                                           MapCase{"TruckTransport", false, true, false}),
                         [](const auto& info) { return info.param.missionType; });

// Only the map is assigned, so pressing the button must raise an error that names the missing
// field in quotes. The exception has to derive from std::exception, or the handler would not catch
// it.
TEST_F(Guidance, LargeMapNamesAnUnsetField) {
    auto* lm = GameObject::Create("LargeMap")->AddComponent<LargeMap>();
    lm->map = GameObject::Create("Map");
    try {
        lm->ShowMapButton();
        // Reached only when the call returns normally.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("'closeMapButton'"), std::string::npos) << e.what();
    }
}

// --- Minimap follow ----------------------------------------------------------------------------

struct StartCase {
    bool carTransport;
    bool followsTruck;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << "carTransport=" << c.carTransport;
}

class MinimapStart : public Guidance, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MinimapStart, FollowsTheTruckUnlessCarsAreCarried) {
    // Must be set before the first tick, when the follower picks its target.
    GameManager::Instance().isCarTransportMission = GetParam().carTransport;
    GameObject* truck = GameObject::Create("Truck");
    truck->tag = "Truck";
    GameObject* inScene = GameObject::Create("Player");
    GameObject* mapGo = GameObject::Create("Minimap");
    auto* map = mapGo->AddComponent<Minimap>();
    // The target the map keeps if the follower decides not to replace it.
    map->target = inScene;
    mapGo->AddComponent<MinimapFollow>();
    Ticks(1);
    EXPECT_EQ(map->target.get(), GetParam().followsTruck ? truck : inScene);
}

// No name function is given, so the tests are numbered 0 and 1; the printed flag tells them apart
// in the output.
INSTANTIATE_TEST_SUITE_P(CarTransportFlag, MinimapStart,
                         ::testing::Values(StartCase{false, true}, StartCase{true, false}));

struct HeliCase {
    std::string mode;
    int mission;
    bool followsHeli;
};
void PrintTo(const HeliCase& c, std::ostream* os) {
    *os << c.mode << c.mission;
}

class MinimapHeli : public Guidance, public ::testing::WithParamInterface<HeliCase> {};

TEST_P(MinimapHeli, FollowsTheHelicopterWhenItsControllerWakes) {
    const HeliCase& c = GetParam();
    // Mode and mission are set before the helicopter wakes, because the choice is made at that
    // moment.
    GameManager::Instance().gameMode = c.mode;
    GameManager::Instance().missionNumber = c.mission;
    GameObject* before = GameObject::Create("Truck");
    auto* map = GameObject::Create("Minimap")->AddComponent<Minimap>();
    map->target = before;

    GameObject* heli = GameObject::Create("Helicopter");
    // Inactive while its parts are added, so the follower is already attached when the controller
    // wakes.
    heli->SetActive(false);
    heli->AddComponent<Rigidbody>();
    heli->AddComponent<DroneController>();
    heli->AddComponent<HeliMinimapFollow>();
    heli->SetActive(true);
    // Checked without a tick, so the switch has to happen during activation itself.
    EXPECT_EQ(map->target.get(), c.followsHeli ? heli : before);

    // Woken again later (a controller switched off and on) after the map moved on.
    map->target = before;
    // Only the controller is switched off and on. The follower stays enabled throughout, so it
    // must react to the controller and not to its own waking.
    heli->GetComponent<DroneController>()->SetEnabled(false);
    heli->GetComponent<DroneController>()->SetEnabled(true);
    EXPECT_EQ(map->target.get(), c.followsHeli ? heli : before);
}

// The exception needs both values: mission 4 in "Limo" and mission 5 in "Sports" still follow the
// helicopter, and only "Sports" with 4 does not.
INSTANTIATE_TEST_SUITE_P(HeliMissions, MinimapHeli,
                         ::testing::Values(HeliCase{"Sports", 4, false},
                                           HeliCase{"Sports", 5, true}, HeliCase{"Limo", 4, true},
                                           HeliCase{"Dog", 30, true}),
                         [](const auto& info) {
                             // The mode alone would give two tests called "Sports", and the
                             // framework rejects duplicate names; with the number they become
                             // "Sports4" and "Sports5".
                             return info.param.mode + std::to_string(info.param.mission);
                         });

}  // namespace
}  // namespace quill::test
