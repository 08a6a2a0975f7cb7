/*
 * Checks a minimap camera that hangs over a target and turns world markers into blips. The fixture
 * builds a fresh world holding a truck and a map aimed at it. The follow tests move the target,
 * tick the world and then read the camera's transform, while the marker tests call VisibleMarkers
 * directly and need no tick. Blip positions are fractions of the map's size, so 1 is the border.
 * The world is one shared instance, which is why it is reset on both sides of a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "packages/minimap/Minimap.h"
#include "packages/minimap/MinimapMarker.h"

namespace quill {
namespace {

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        truck = GameObject::Create("Truck");
        GameObject* mapObject = GameObject::Create("MinimapCamera");
        map = mapObject->AddComponent<Minimap>();
        map->target = truck;
        // The expected numbers below rest on these two values: the camera sits 80 above its
        // target, and a marker 25 away from the centre lands at 25 / 50 = 0.5 on the map.
        map->height = 80;
        map->size = 50;
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frame() { World::Get().Tick(1.0 / 60); }
    // The yaw becomes the blip's rotation and the icon is the name plus ".png", so a test can tell
    // markers apart by icon alone. Markers are listed in the order they are added here, which the
    // expected lists rely on.
    static MinimapMarker* AddMarker(const char* name, Vector3 pos, float yaw, bool clamp = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
        auto* m = go->AddComponent<MinimapMarker>();
        m->icon = std::string(name) + ".png";
        m->clampToBorder = clamp;
        return m;
    }

    GameObject* truck = nullptr;
    Minimap* map = nullptr;
};

struct FollowCase {
    const char* name;
    bool followRotation;
    Vector3 targetEuler;
    float expectedHeading;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FollowCase; a failing case is then reported by its name rather than as raw bytes.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class MinimapFollow : public MinimapTest, public ::testing::WithParamInterface<FollowCase> {};

// Pitch and roll must not leak into the heading. A yaw of 200 is expected as -160, the same
// direction folded into the range from -180 to 180.
const FollowCase kFollow[] = {
    {"TurnsWithTheTarget", true, {0, 30, 0}, 30},
    {"NorthUp", false, {0, 30, 0}, 0},
    {"PitchedTargetKeepsItsHeading", true, {20, 30, 0}, 30},
    {"RolledTargetKeepsItsHeading", true, {0, 200, 45}, -160},
};

TEST_P(MinimapFollow, SitsAboveTheTargetLookingDown) {
    const FollowCase& c = GetParam();
    map->followRotation = c.followRotation;
    // The second position makes the camera follow a move, not just find its first place.
    for (Vector3 at : {Vector3{10, 2, 20}, Vector3{-40, 0, 5}}) {
        truck->transform()->SetPositionAndRotation(at, Quaternion::Euler(c.targetEuler));
        Frame();
        EXPECT_EQ(map->transform()->position(), (at + Vector3{0, 80, 0}));
        EXPECT_EQ(map->transform()->rotation(), Quaternion::Euler(90, c.expectedHeading, 0));
        EXPECT_EQ(map->transform()->forward(), Vector3::down());
        // DeltaAngle compares directions rather than numbers, so 200 and -160 count as equal.
        EXPECT_NEAR(Mathf::DeltaAngle(map->heading(), c.expectedHeading), 0, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MinimapFollow, ::testing::ValuesIn(kFollow));

TEST_F(MinimapTest, FollowsANewTargetAndStaysPutWithoutOne) {
    GameObject* heli = GameObject::Create("Helicopter");
    heli->transform()->SetPosition({300, 50, 300});
    map->Follow(heli);
    Frame();
    // The camera's height is relative to the target: 50 + 80 = 130.
    EXPECT_EQ(map->transform()->position(), (Vector3{300, 130, 300}));
    Destroy(heli);
    // The destroyed helicopter must read as null through target, and the camera has to keep its
    // last place over more than one frame instead of falling back to the origin.
    Frame();
    Frame();
    EXPECT_EQ(map->target, nullptr);
    EXPECT_EQ(map->transform()->position(), (Vector3{300, 130, 300}));
    EXPECT_EQ(map->centre(), (Vector3{300, 130, 300}));
    EXPECT_EQ(Minimap::GetCurrent(), map);
}

struct Blip {
    std::string icon;
    Vector2 position;
    float rotation;
    bool clamped;
};
void PrintTo(const Blip& b, std::ostream* os) {
    *os << b.icon << " (" << b.position.x << ", " << b.position.y << ") " << b.rotation
        << (b.clamped ? " clamped" : "");
}
// Lets whole vectors of blips be compared. The rotation is compared as a plain difference without
// wrapping, so 180 and -180 are different here and the expected sign matters.
bool operator==(const Blip& a, const Blip& b) {
    return a.icon == b.icon && a.position == b.position &&
           std::abs(a.rotation - b.rotation) < 1e-3f && a.clamped == b.clamped;
}

// Keeps just the fields the geometry test compares; the marker handle and the colour are checked
// elsewhere.
std::vector<Blip> Visible(const Minimap* map) {
    std::vector<Blip> out;
    for (const MinimapBlip& b : map->VisibleMarkers())
        out.push_back({b.icon, b.position, b.rotation, b.clamped});
    return out;
}

TEST_F(MinimapTest, MarkersInMapSpaceTurnedWithTheTarget) {
    // The truck at the origin heading east: east is up on the map, north is to the left.
    truck->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // With the map turned by 90, world north moves to the left: 25 / 50 gives x = -0.5. The blip's
    // rotation is the marker's yaw minus the heading, 90 - 90 = 0.
    AddMarker("north", {0, 0, 25}, 90);
    // The height of 5 has no effect on the map position, which comes from x and z alone.
    AddMarker("ahead", {25, 5, 0}, 0);
    AddMarker("farSouth", {0, 0, -100}, 0);
    AddMarker("farSouthClamped", {0, 0, -100}, 270, true);
    // Clamping is to a square, not a circle: 100 / 50 = 2 on both axes is cut to (-1, 1), a
    // corner.
    AddMarker("farCornerClamped", {100, 0, 100}, 90, true);
    AddMarker("edge", {50, 0, 0}, 90);  // exactly on the edge counts as in range

    EXPECT_EQ(Visible(map), (std::vector<Blip>{{"north.png", {-0.5f, 0}, 0, false},
                                               {"ahead.png", {0, 0.5f}, -90, false},
                                               {"farSouthClamped.png", {1, 0}, 180, true},
                                               {"farCornerClamped.png", {-1, 1}, 0, true},
                                               {"edge.png", {0, 1}, 0, false}}));

    // No tick follows, so the list must be worked out from the flag's current value. Rotations are
    // now the plain yaws, with 270 given as -90.
    map->followRotation = false;  // north up
    EXPECT_EQ(Visible(map), (std::vector<Blip>{{"north.png", {0, 0.5f}, 90, false},
                                               {"ahead.png", {0.5f, 0}, 0, false},
                                               {"farSouthClamped.png", {0, -1}, -90, true},
                                               {"farCornerClamped.png", {1, 1}, 90, true},
                                               {"edge.png", {1, 0}, 90, false}}));
}

// All four markers lie 10 from the centre, well in range, so being listed depends on their enabled
// and active state alone.
TEST_F(MinimapTest, OnlyEnabledMarkersOnActiveObjectsAreListed) {
    MinimapMarker* trailer = AddMarker("trailer", {0, 0, 10}, 0);
    MinimapMarker* car = AddMarker("car", {10, 0, 0}, 0);
    MinimapMarker* point = AddMarker("point", {-10, 0, 0}, 0);
    MinimapMarker* ghost = AddMarker("ghost", {0, 0, -10}, 0);
    ghost->SetEnabled(false);

    auto icons = [&] {
        std::vector<std::string> out;
        for (const MinimapBlip& b : map->VisibleMarkers()) out.push_back(b.icon);
        return out;
    };
    using Icons = std::vector<std::string>;
    EXPECT_EQ(icons(), (Icons{"trailer.png", "car.png", "point.png"}));

    trailer->SetEnabled(false);  // coupled: hidden
    car->gameObject()->SetActive(false);
    EXPECT_EQ(icons(), (Icons{"point.png"}));

    // The list follows the order in which markers became enabled, not the order of creation, so
    // these three calls fix the order expected below.
    trailer->SetEnabled(true);  // uncoupled again: listed after the ones already shown
    car->gameObject()->SetActive(true);
    ghost->SetEnabled(true);
    EXPECT_EQ(icons(), (Icons{"point.png", "trailer.png", "car.png", "ghost.png"}));

    // The list is read without a tick in between, so a destroyed marker has to vanish from it at
    // once.
    Destroy(point->gameObject());
    EXPECT_EQ(icons(), (Icons{"trailer.png", "car.png", "ghost.png"}));
    EXPECT_EQ(map->VisibleMarkers()[0].marker.get(), trailer);
    EXPECT_EQ(map->VisibleMarkers()[0].color, Color::white());
}

}  // namespace
}  // namespace quill
