/*
 * Tests the vehicle camera rig: its third person, wheel, top and orbit modes, the switch between
 * them, the framing of a coupled trailer, and the buttons that drive it. A test sets up the car
 * and the camera's settings, runs some frames and compares the rig's transform with a position
 * worked out from the car. Calls meant to act at once, such as ResetCamera and
 * ApplyTrailerFraming, are checked before another frame runs. The player vehicle and the camera's
 * trailer hook are static state shared beyond a single camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "VehicleTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCameraButton.h"
#include "packages/vehicle/KestroDetachTrailerButton.h"
#include "packages/vehicle/KestroPlayerVehicle.h"
#include "packages/vehicle/KestroWheelCamera.h"

namespace quill::test {
namespace {

using Mode = KestroCamera::Mode;

class KestroCameraTest : public VehicleTestWorld {
protected:
    void SetUp() override {
        VehicleTestWorld::SetUp();
        car = GameObject::Create("Car");
        rig = GameObject::Create("kestroCam");
        cam = rig->AddComponent<KestroCamera>();
        // Aiming the camera also makes the car the player vehicle, which a later test relies on.
        cam->SetTarget(car);
    }
    // A wheel camera low on the car's left with one alternative place below it.
    GameObject* AddWheelCamera() {
        GameObject* w = GameObject::Create("WheelCamera");
        w->transform()->SetParent(car->transform(), false);
        w->transform()->SetLocalPosition({-1.2f, 0.4f, 1});
        w->AddComponent<KestroWheelCamera>();
        GameObject* alt = GameObject::Create("TrailerPlace");
        alt->transform()->SetParent(w->transform(), false);
        alt->transform()->SetLocalPosition({0, 0.5f, -3});
        return w;
    }
    // Heading in degrees from +z towards +x, the same sense as a yaw: (1, 0, 0) gives 90 and (0,
    // 0, -1) gives 180.
    static float Yaw(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

    GameObject* car = nullptr;
    GameObject* rig = nullptr;
    KestroCamera* cam = nullptr;
};

struct FramingCase {
    const char* name;
    Vector3 position;
    float heading;
    float distance, height;  // < 0: the inspector defaults
};
// Found by GoogleTest through argument-dependent lookup, so it has to share the namespace of
// FramingCase.
void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroThirdPerson : public KestroCameraTest,
                          public ::testing::WithParamInterface<FramingCase> {};

const FramingCase kFraming[] = {
    {"Defaults", {0, 0, 0}, 0, -1, -1},
    {"TurnedAndMoved", {40, 2, -15}, 135, -1, -1},
    {"TrailerFraming", {5, 0, 5}, -60, 13, 5},
    {"CloseAndLow", {0, 10, 0}, 270, 3, 0.5f},
};

TEST_P(KestroThirdPerson, StaysAtItsDistanceAndHeightBehindTheHeading) {
    const FramingCase& c = GetParam();
    car->transform()->SetPositionAndRotation(c.position, Quaternion::Euler(0, c.heading, 0));
    // The distance alone decides whether a framing is set; a case gives either both values or
    // neither.
    if (c.distance >= 0) cam->SetThirdPersonFraming(c.distance, c.height);
    const float d = c.distance >= 0 ? c.distance : cam->distance;
    const float h = c.height >= 0 ? c.height : cam->height;
    Frames(30);

    const Vector3 p = rig->transform()->position();
    // The horizontal offset from the car to the camera. Distance is measured in this plane and
    // height separately, so the two do not affect each other.
    const Vector3 flat{p.x - c.position.x, 0, p.z - c.position.z};
    EXPECT_NEAR(flat.magnitude(), d, 1e-3);
    EXPECT_NEAR(p.y - c.position.y, h, 1e-3);
    // Minus flat points from the camera to the car, which must match the car's heading. DeltaAngle
    // lets 270 match the -90 that Yaw returns.
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(-flat), c.heading), 0, 0.05) << "behind the heading";
    // The camera aims at a point lookAtHeight above the car's origin, not at the origin itself.
    const Vector3 look = c.position + Vector3::up() * cam->lookAtHeight - p;
    EXPECT_GT(Vector3::Dot(rig->transform()->forward(), look.normalized()), 0.9999f);
    EXPECT_FLOAT_EQ(cam->currentDistance(), d);
    EXPECT_FLOAT_EQ(cam->currentHeight(), h);
}

INSTANTIATE_TEST_SUITE_P(Framing, KestroThirdPerson, ::testing::ValuesIn(kFraming),
                         [](const auto& i) { return std::string(i.param.name); });

// A body drawn from z0 to z1 along the car (a unit cube scaled), as a child of `parent`.
GameObject* AddBody(GameObject* parent, float z0, float z1) {
    GameObject* b = GameObject::Create("Body");
    b->transform()->SetParent(parent->transform(), false);
    // The cube is centred on its origin, so its middle goes halfway: from -3.5 to 4 gives a centre
    // of 0.25 and a length of 7.5.
    b->transform()->SetLocalPosition({0, 1, (z0 + z1) / 2});
    b->transform()->SetLocalScale({2.5f, 2, z1 - z0});
    b->AddComponent<MeshFilter>()->mesh = Mesh::Load("Cube");
    b->AddComponent<MeshRenderer>();
    return b;
}

TEST_F(KestroCameraTest, WholeRigFramingKeepsItsDistanceBehindTheRigsTail) {
    cam->frameWholeRig = true;
    car->transform()->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    AddBody(car, -3.5f, 4);
    Frames(30);
    // The car faces +x, so behind it is -x, and the difference in x is the distance from the car's
    // origin.
    auto behind = [&] { return 10 - rig->transform()->position().x; };
    EXPECT_NEAR(behind(), 3.5f + cam->distance, 1e-3) << "from the truck's tail";
    // A trailer in the truck's hierarchy reaches further back; with nothing to frame the
    // origin counts.
    GameObject* trailer = GameObject::Create("Trailer");
    trailer->transform()->SetParent(car->transform(), false);
    AddBody(trailer, -18, 1.5f);
    cam->SetThirdPersonFraming(13, 5);
    Frames(2);
    // The trailer's body ends 18 behind the car's origin, so the camera stands 18 + 13 = 31 back.
    EXPECT_NEAR(behind(), 18 + 13, 1e-3);
    EXPECT_NEAR(rig->transform()->position().y, 5, 1e-3);
    Destroy(trailer);
    Frames(2);
    // The tail must be measured again once the trailer is gone: 3.5 + 13 = 16.5, not 31.
    EXPECT_NEAR(behind(), 3.5f + 13, 1e-3);
    cam->frameWholeRig = false;
    Frames(1);
    // With the option off the distance counts from the origin again, however far the body reaches
    // back.
    EXPECT_NEAR(behind(), 13, 1e-3);
}

TEST_F(KestroCameraTest, KeepingClearComesInFrontOfAWallButNotOfTheTargetsOwnParts) {
    VehicleRig::Ground();
    // The scene is laid out along the line from the target to the camera, which runs along -z.
    // Obstacles are added between the two, and the resulting z tells which of them the camera took
    // into account.
    cam->keepClear = true;
    car->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    // The target's own body (a collider of its own) stands between it and the camera.
    GameObject* body = AddBody(car, -4, 1);
    body->AddComponent<BoxCollider>();
    Frames(30);
    EXPECT_NEAR(rig->transform()->position().z, -cam->distance, 1e-3) << "own parts ignored";
    // A wall 3 m behind, and a trigger 1.5 m behind that is not in the way.
    GameObject* wall = GameObject::Create("Wall");
    // One unit deep and centred at -3.5, so the face towards the car is at z = -3.
    wall->transform()->SetPosition({0, 2, -3.5f});
    wall->AddComponent<BoxCollider>()->SetSize({10, 4, 1});
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 2, -1.5f});
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetSize({10, 4, 0.5f});
    trigger->SetIsTrigger(true);
    // A passing car (a moving body) just behind the wall is no reason to come in.
    GameObject* passer = GameObject::Create("Passer");
    passer->transform()->SetPosition({0, 2, -1.0f});
    passer->AddComponent<BoxCollider>()->SetSize({10, 4, 0.4f});
    // Gravity is off so that the body stays in the camera's line. It spans z from -1.2 to -0.8,
    // nearer the target than the wall.
    passer->AddComponent<Rigidbody>()->SetUseGravity(false);
    Frames(2);
    const Vector3 p = rig->transform()->position();
    // The two bounds tell the obstacles apart: below -3 the wall was ignored, while a stop at the
    // trigger, whose far face is at -1.75, or at the moving body would give a z above -2.
    EXPECT_GT(p.z, -3.0f) << "in front of the wall";
    EXPECT_LT(p.z, -2.0f) << "not pulled in by the trigger";
    cam->keepClear = false;
    Frames(2);
    EXPECT_NEAR(rig->transform()->position().z, -cam->distance, 1e-3);
}

TEST_F(KestroCameraTest, HeadingIsFollowedSmoothlyAndResetSnapsBehind) {
    // Lets the camera settle behind heading 0 first, so that the turn that follows is seen as a
    // change.
    Frames(2);
    car->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(1);
    const float first = Yaw(car->transform()->position() - rig->transform()->position());
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 45) << "eased, not snapped";
    // 300 frames are enough for the easing to close in on the new heading to within 0.05 degrees.
    Frames(300);
    EXPECT_NEAR(Yaw(car->transform()->position() - rig->transform()->position()), 90, 0.05);

    car->transform()->SetRotation(Quaternion::Euler(0, -30, 0));
    cam->ResetCamera();
    // No frame runs after the reset, so the rig has to be placed inside ResetCamera itself.
    EXPECT_NEAR(Yaw(car->transform()->position() - rig->transform()->position()), -30, 1e-3);
}

TEST_F(KestroCameraTest, DefaultFramingIsTheInspectorValuesExactly) {
    cam->distance = 7.25f;
    cam->height = 2.75f;
    // With no framing set the current distance reads the public field, so a change to the field
    // shows at once.
    EXPECT_FLOAT_EQ(cam->currentDistance(), 7.25f);
    cam->SetThirdPersonFraming(13, 5);
    EXPECT_FLOAT_EQ(cam->currentDistance(), 13);
    EXPECT_FLOAT_EQ(cam->currentHeight(), 5);
    // A framing set from outside must not overwrite the default, or there would be nothing to go
    // back to.
    EXPECT_FLOAT_EQ(cam->defaultDistance(), 7.25f);
    cam->ResetToDefaultFraming();
    // Compared exactly and not approximately: the reset has to give back the stored values
    // untouched.
    EXPECT_EQ(cam->currentDistance(), 7.25f);
    EXPECT_EQ(cam->currentHeight(), 2.75f);
}

struct CycleCase {
    const char* name;
    bool wheel, top, orbit, hasWheelCamera;
    std::vector<Mode> sequence;  // modes after each ChangeCamera, starting from ThirdPerson
};
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroCameraCycle : public KestroCameraTest,
                          public ::testing::WithParamInterface<CycleCase> {};

// The order is wheel, top, orbit, then third person, and a mode that is switched off is passed
// over. So is the wheel mode when the vehicle has no wheel camera, even with its flag on.
const CycleCase kCycles[] = {
    {"ThirdPersonAndWheel",
     true,
     false,
     false,
     true,
     {Mode::Wheel, Mode::ThirdPerson, Mode::Wheel, Mode::ThirdPerson}},
    {"Everything",
     true,
     true,
     true,
     true,
     {Mode::Wheel, Mode::Top, Mode::Orbit, Mode::ThirdPerson, Mode::Wheel}},
    {"NoWheelCameraOnTheVehicle",
     true,
     true,
     false,
     false,
     {Mode::Top, Mode::ThirdPerson, Mode::Top}},
    {"OnlyThirdPerson", false, false, false, true, {Mode::ThirdPerson, Mode::ThirdPerson}},
};

TEST_P(KestroCameraCycle, CyclesTheModesInUseAndSaysWhenItWrapsToThirdPerson) {
    const CycleCase& c = GetParam();
    if (c.hasWheelCamera) AddWheelCamera();
    cam->useWheelCamera = c.wheel;
    cam->useTopCamera = c.top;
    cam->useOrbitCamera = c.orbit;
    int wraps = 0;
    cam->onCycleToThirdPerson.AddListener([&] { ++wraps; });
    Frames(1);

    int expectedWraps = 0;
    for (Mode m : c.sequence) {
        cam->ChangeCamera();
        // A wrap counts whenever the cycle arrives at third person, even from third person itself.
        // In OnlyThirdPerson the mode never changes, yet both calls raise the event.
        if (m == Mode::ThirdPerson) ++expectedWraps;
        EXPECT_EQ(cam->cameraMode, m);
        EXPECT_EQ(wraps, expectedWraps);
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KestroCameraCycle, ::testing::ValuesIn(kCycles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(KestroCameraTest, WheelModeRidesOnTheWheelCameraAndKeepsAPlaceItIsMovedTo) {
    GameObject* wheelCam = AddWheelCamera();
    cam->ChangeCamera();
    ASSERT_EQ(cam->cameraMode, Mode::Wheel);
    Frames(1);
    EXPECT_LT((rig->transform()->position() - wheelCam->transform()->position()).magnitude(),
              1e-4f);

    // The game's trailer framing moves the camera to the first child.
    const Transform* place = wheelCam->transform()->GetChild(0);
    // Moving the rig from outside is all that tells the camera about its new place; no method is
    // called for it.
    rig->transform()->SetPosition(place->position());
    Frames(1);
    // The car moves and turns after the new place was taken up, so the rig can match it only by
    // keeping the place relative to the car and not in world space.
    car->transform()->SetPositionAndRotation({10, 0, 20}, Quaternion::Euler(0, 45, 0));
    Frames(1);
    EXPECT_LT((rig->transform()->position() - place->position()).magnitude(), 1e-4f);
    // The position comes from the new place, but the view direction is still that of the wheel
    // camera.
    EXPECT_GT(Vector3::Dot(rig->transform()->forward(), wheelCam->transform()->forward()), 0.9999f);
}

TEST_F(KestroCameraTest, TopAndOrbitFrameTheTarget) {
    cam->useTopCamera = true;
    cam->useOrbitCamera = true;
    cam->useWheelCamera = false;
    car->transform()->SetPosition({3, 1, 4});
    cam->ChangeCamera();
    Frames(1);
    EXPECT_EQ(cam->cameraMode, Mode::Top);
    // The top camera's height is added to the car's own: at y = 1 it hangs at 1 + topHeight.
    EXPECT_LT((rig->transform()->position() - Vector3{3, 1 + cam->topHeight, 4}).magnitude(),
              1e-4f);
    EXPECT_LT(rig->transform()->forward().y, -0.9999f);

    cam->ChangeCamera();
    // The camera starts from behind, so a quarter turn takes its offset from -z to -x. That is why
    // its x must be less than the car's 3.
    cam->Orbit(90, 0);
    Frames(1);
    const Vector3 centre = Vector3{3, 1, 4} + Vector3::up() * cam->lookAtHeight;
    // The orbit is a sphere round the raised look-at point, so the full distance is measured and
    // not just the horizontal part.
    EXPECT_NEAR((rig->transform()->position() - centre).magnitude(), cam->orbitDistance, 1e-3);
    EXPECT_LT(rig->transform()->position().x, 3) << "turned a quarter round, to the left side";
}

TEST_F(KestroCameraTest, FollowsTheNewPlayerVehicleAndAimingMakesThePlayerVehicle) {
    Frames(1);
    EXPECT_EQ(KestroPlayerVehicle::Get(), car);
    GameObject* next = GameObject::Create("NextCar");
    next->transform()->SetPosition({50, 0, 0});
    // The camera is not told about the new vehicle; with autoTarget on it picks it up in its next
    // frame.
    KestroPlayerVehicle::Set(next);
    Frames(1);
    EXPECT_EQ(cam->cameraTarget(), next);
    // One frame is enough to cover the 50 units, so a change of target is a jump and not a glide.
    EXPECT_NEAR(rig->transform()->position().x, 50, 1e-3) << "snapped to the new target";

    cam->SetTarget(car);
    EXPECT_EQ(KestroPlayerVehicle::Get(), car);

    // With autoTarget off the camera keeps its own target, although the player vehicle changes.
    cam->autoTarget = false;
    KestroPlayerVehicle::Set(next);
    Frames(1);
    EXPECT_EQ(cam->cameraTarget(), car);
}

TEST_F(KestroCameraTest, TheCameraButtonCyclesTheCamera) {
    AddWheelCamera();
    GameObject* go = GameObject::Create("CameraButton");
    auto* button = go->AddComponent<Button>();
    go->AddComponent<KestroCameraButton>();  // no camera named: the active one
    Frames(1);
    // The presses follow the camera's default mode flags, which this test leaves alone: wheel,
    // then straight back to third person.
    button->Press();
    EXPECT_EQ(cam->cameraMode, Mode::Wheel);
    button->Press();
    EXPECT_EQ(cam->cameraMode, Mode::ThirdPerson);
}

// The event's listeners run before the action. The action's exception must neither escape from
// Press nor unhook anything, so two presses give the pair of calls twice.
TEST_F(KestroCameraTest, DetachButtonRunsTheGamesHooksAndNothingWithout) {
    GameObject* go = GameObject::Create("DetachButton");
    auto* button = go->AddComponent<Button>();
    auto* detach = go->AddComponent<KestroDetachTrailerButton>();
    Frames(1);
    button->Press();  // nothing hooked: nothing happens, nothing thrown

    std::vector<const char*> calls;
    detach->onDetachTrailer.AddListener([&] { calls.push_back("event"); });
    KestroDetachTrailerButton::detachAction = [&] {
        calls.push_back("action");
        throw std::runtime_error("the game's action failed");
    };
    button->Press();
    button->Press();
    EXPECT_EQ(calls, (std::vector<const char*>{"event", "action", "event", "action"}));
}

// Trailer framing follows the game's coupled state, read through KestroCamera::trailerCoupled.
bool gCoupled = false;
// The hook is a plain function pointer and cannot carry state, so the answer has to come from a
// variable at namespace scope.
bool Coupled() {
    return gCoupled;
}

class KestroTrailerFraming : public KestroCameraTest {
protected:
    void SetUp() override {
        KestroCameraTest::SetUp();
        // The hook is static and outlives the fixture, so the earlier value is kept here and put
        // back in TearDown.
        saved_ = KestroCamera::trailerCoupled;
        KestroCamera::trailerCoupled = &Coupled;
        gCoupled = false;
        // The capture writes into this fixture through `this`, so it has to be removed before the
        // fixture goes away; the returned id is what RemoveCapture needs.
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        KestroCamera::trailerCoupled = saved_;
        KestroCameraTest::TearDown();
    }
    std::vector<std::string> lines;

private:
    bool (*saved_)() = nullptr;
    int capture_ = 0;
};

struct TrailerFramingCase {
    const char* name;
    // Framing depends on mode and coupled state together: third person changes distance and
    // height, wheel moves the rig between the wheel camera and its child, and top and orbit are
    // left alone.
    Mode mode;
    bool coupled;
    const char* log;  // "" for none
};
void PrintTo(const TrailerFramingCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroTrailerFramingModes : public KestroTrailerFraming,
                                  public ::testing::WithParamInterface<TrailerFramingCase> {};

const TrailerFramingCase kTrailerFraming[] = {
    {"ThirdPersonCoupled", Mode::ThirdPerson, true, ""},
    {"ThirdPersonUncoupled", Mode::ThirdPerson, false, "Default  7.5"},
    {"WheelCoupled", Mode::Wheel, true, "Wheel Cam"},
    {"WheelUncoupled", Mode::Wheel, false, ""},
    {"TopCoupled", Mode::Top, true, ""},
    {"OrbitUncoupled", Mode::Orbit, false, ""},
};

TEST_P(KestroTrailerFramingModes, FramesTheModeFromTheCoupledState) {
    const TrailerFramingCase& c = GetParam();
    GameObject* wheelCam = AddWheelCamera();
    car->transform()->SetPositionAndRotation({3, 0, -4}, Quaternion::Euler(0, 30, 0));
    cam->distance = 7.5f;
    cam->height = 2.25f;
    cam->useTopCamera = cam->useOrbitCamera = true;
    cam->SetMode(c.mode);
    // Start from the other state's framing, so each case shows a change.
    cam->SetThirdPersonFraming(c.coupled ? 4 : KestroCamera::kTrailerDistance,
                               c.coupled ? 1 : KestroCamera::kTrailerHeight);
    Frames(2);
    // Taken after the frames, so that top and orbit can be shown not to have moved.
    const Vector3 before = rig->transform()->position();
    gCoupled = c.coupled;
    // Drops whatever the setup and the frames logged, so that just the lines of the call below are
    // compared.
    lines.clear();
    cam->ApplyTrailerFraming();

    if (*c.log) {
        EXPECT_EQ(lines, std::vector<std::string>{c.log});
    } else {
        // The message is evaluated only when the check fails, so front() is not reached with an
        // empty list.
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
    switch (c.mode) {
        case Mode::ThirdPerson:
            EXPECT_EQ(cam->currentDistance(), c.coupled ? 13.0f : 7.5f);
            EXPECT_EQ(cam->currentHeight(), c.coupled ? 5.0f : 2.25f);
            break;
        case Mode::Wheel: {
            const Transform* w = wheelCam->transform();
            // Read after the car was placed and turned, so the wanted position is a world position
            // that includes the car's yaw of 30.
            const Vector3 want = c.coupled ? w->GetChild(0)->position() : w->position();
            EXPECT_LT((rig->transform()->position() - want).magnitude(), 1e-4f);
            Frames(3);  // and it stays there as the wheel camera rides on
            EXPECT_LT((rig->transform()->position() - want).magnitude(), 1e-4f);
            break;
        }
        default:
            EXPECT_LT((rig->transform()->position() - before).magnitude(), 1e-4f);
            // These are the starting values from above: 4 for the coupled case, 13 for the
            // uncoupled one.
            EXPECT_EQ(cam->currentDistance(), c.coupled ? 4.0f : 13.0f) << "left as it was";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KestroTrailerFramingModes, ::testing::ValuesIn(kTrailerFraming),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KestroTrailerFraming, TheCycleWrapFramesThirdPersonFromTheCoupledState) {
    AddWheelCamera();
    cam->distance = 7.5f;
    cam->height = 2.25f;
    int wraps = 0;
    cam->onCycleToThirdPerson.AddListener([&] { ++wraps; });
    // The state alternates so that each later wrap has to replace the framing left by the one
    // before: 13, then 7.5, then 13 again.
    for (bool coupled : {true, false, true}) {
        gCoupled = coupled;
        cam->ChangeCamera();  // to the wheel camera: no framing change
        EXPECT_EQ(cam->cameraMode, Mode::Wheel);
        lines.clear();
        cam->ChangeCamera();  // wraps
        EXPECT_EQ(cam->cameraMode, Mode::ThirdPerson);
        // The wrap itself applies the framing, with no call to ApplyTrailerFraming and no frame in
        // between.
        EXPECT_EQ(cam->currentDistance(), coupled ? 13.0f : 7.5f);
        EXPECT_EQ(cam->currentHeight(), coupled ? 5.0f : 2.25f);
        EXPECT_TRUE(lines.empty()) << "the wrap logs nothing";
    }
    // Six changes of camera give three wraps, since just every second one arrives at third person.
    EXPECT_EQ(wraps, 3);
}

TEST_F(KestroTrailerFraming, WithoutTheGamesHookItFramesAsUncoupled) {
    // A null hook must be checked before it is called; TearDown puts the saved one back.
    KestroCamera::trailerCoupled = nullptr;
    // Starts from a trailer-like framing, so that the return to the default distance and height is
    // a visible change.
    cam->SetThirdPersonFraming(13, 5);
    cam->ApplyTrailerFraming();
    EXPECT_EQ(cam->currentDistance(), cam->distance);
    EXPECT_EQ(cam->currentHeight(), cam->height);
}

}  // namespace
}  // namespace quill::test
