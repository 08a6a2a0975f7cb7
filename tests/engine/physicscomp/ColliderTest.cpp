/*
 * Checks colliders against their Transforms and the physics world: which Rigidbody a shape moves
 * with, where a ray finds it after code moves it, when a falling crate passes through it, its
 * world bounds, and how the built-in meshes collide. Apart from the layer matrix test, each test
 * body runs once per table row, and a row holds the inputs together with the expected outcome. The
 * body builds a small scene, applies the row and then measures with raycasts, ids or positions.
 * Where a simulated result matters, frames are run between the change and the measurement; bounds
 * are read straight after setup without one.
 */
#include <algorithm>
#include <functional>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace quill::test {
namespace {

// Car (Rigidbody) > Door > Handle (BoxCollider). Who the handle belongs to after each change.
struct Attach {
    const char* name;
    // Runs once the whole hierarchy exists and before the test's own frame. A row may step frames
    // itself, to let the old attachment take hold first.
    std::function<void(GameObject* car, GameObject* door, GameObject* handle)> change;
    const char* owner;  // object whose Rigidbody it moves with; nullptr: static
};
// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the type;
// failures then show the row's name instead of raw bytes.
void PrintTo(const Attach& a, std::ostream* os) {
    *os << a.name;
}

class Attachment : public PhysicsScene, public ::testing::WithParamInterface<Attach> {};

TEST_P(Attachment, ShapesBelongToTheNearestEnabledRigidbody) {
    GameObject* car = Make("Car", {0, 10, 0});
    Body(car, false, false);
    GameObject* door = Make("Door", {1, 0, 0}, car);
    GameObject* handle = Make("Handle", {0.1f, 0, 0}, door);
    BoxCollider* shape = Box(handle, {0.1f, 0.1f, 0.1f});
    GetParam().change(car, door, handle);
    Frames(1);

    // Looked up after the change, since a row may have added the Rigidbody. A null name skips the
    // lookup and means a static shape, for which kNoId is the expected body below.
    Rigidbody* owner =
        GetParam().owner ? GameObject::Find(GetParam().owner)->GetComponent<Rigidbody>() : nullptr;
    EXPECT_EQ(shape->attachedRigidbody(), owner);
    ASSERT_NE(shape->colliderId(), kNoId);
    PhysicsWorld& w = PhysicsSystem::Get().world();
    EXPECT_EQ(w.GetColliderBody(shape->colliderId()), owner ? owner->bodyId() : kNoId);
    // Wherever it belongs, a ray finds it where its Transform is.
    const Vector3 at = handle->transform()->position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3{0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(Physics::ColliderOf(hit), shape);
    // The box is 0.1 high, so its top lies 0.05 above the handle's position.
    EXPECT_NEAR(hit.point.y, at.y + 0.05f, 1e-3f);
}

const Attach kAttach[] = {
    {"ToTheCarTwoLevelsUp", [](auto...) {}, "Car"},
    {"ToTheDoorWhenItHasOne", [](GameObject*, GameObject* door, GameObject*) { Body(door); },
     "Door"},
    {"BackToTheCarWhenTheDoorsIsDisabled",
     [](GameObject*, GameObject* door, GameObject*) {
         Body(door);
         // The door owns the handle for a frame first, so disabling its Rigidbody tests the way
         // back to the car and not a first attachment.
         Frames(1);
         door->GetComponent<Rigidbody>()->SetEnabled(false);
     },
     "Car"},
    {"StaticWhenTheCarsIsDestroyed",
     [](GameObject* car, GameObject*, GameObject*) {
         Frames(1);
         Destroy(car->GetComponent<Rigidbody>());
     },
     nullptr},
    {"StaticWhenMovedOutOfTheCar",
     [](GameObject*, GameObject*, GameObject* handle) {
         Frames(1);
         // No Rigidbody is left above the handle, so its shape turns static. The test reads the
         // handle's position afterwards, so the ray check holds wherever this leaves it.
         handle->transform()->SetParent(nullptr);
     },
     nullptr},
    {"ToItsOwn", [](GameObject*, GameObject*, GameObject* handle) { Body(handle, true); },
     "Handle"},
};

// The function at the end names each case after its row. gtest requires these names to be unique
// within the suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Attachment, ::testing::ValuesIn(kAttach),
                         [](const auto& info) { return std::string(info.param.name); });

// A static unit box at the origin; code moves, turns or scales it; a ray from above finds its
// top where the Transform says.
struct Change {
    const char* name;
    std::function<void(Transform*)> apply;
    Vector3 rayAt;  // x, z of a ray straight down
    float top;      // expected y of the hit
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class StaticFollowsCode : public PhysicsScene, public ::testing::WithParamInterface<Change> {};

TEST_P(StaticFollowsCode, RayFindsTheBoxWhereItsTransformIs) {
    GameObject* box = Make("Box", {0, 0, 0});
    Box(box, {1, 1, 1});
    // Puts the unchanged box through a frame first, so the row alters a shape that is already
    // simulated and not one still being set up.
    Frames(1);
    GetParam().apply(box->transform());
    Frames(1);
    RaycastHit hit;
    const Vector3 from = GetParam().rayAt + Vector3{0, 20, 0};
    ASSERT_TRUE(Physics::Raycast(from, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, GetParam().top, 1e-3f);
}

// The tops follow from the box's half height of 0.5: moved to y = 2 gives 2.5, scaled by 4 gives
// 2, and turned by 45 degrees gives half the diagonal, sqrt(2) / 2 = 0.70711. The scaled row aims
// at x = 1.4, inside the new half width of 1.5 but well outside the old 0.5, so a stale shape
// would be missed.
const Change kChanges[] = {
    {"Untouched", [](Transform*) {}, {0, 0, 0}, 0.5f},
    {"Moved",
     [](Transform* t) {
         t->SetPosition({5, 2, 0});
     },
     {5, 0, 0},
     2.5f},
    {"Scaled",
     [](Transform* t) {
         t->SetLocalScale({3, 4, 3});
     },
     {1.4f, 0, 0},
     2},
    {"TurnedOnItsEdge",
     [](Transform* t) {
         t->SetEulerAngles({0, 0, 45});
     },
     {0, 0, 0},
     0.70711f},
    {"MovedWithItsParent",
     [](Transform* t) {
         GameObject* shelf = Make("Shelf", {0, 0, 0});
         t->SetParent(shelf->transform());
         // Parenting gets a frame of its own, so the later move changes only the shelf's Transform
         // and the box has to follow through its parent: 3 + 0.5 = 3.5.
         Frames(1);
         shelf->transform()->SetPosition({0, 3, 0});
     },
     {0, 0, 0},
     3.5f},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaticFollowsCode, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways for a dropped crate to go through the ground.
struct Through {
    const char* name;
    std::function<void(GameObject* ground, GameObject* crate)> setup;
    bool passes;
};
void PrintTo(const Through& t, std::ostream* os) {
    *os << t.name;
}

class ThroughTheGround : public PhysicsScene, public ::testing::WithParamInterface<Through> {};

// The ground's top is at y = 0 and the crate starts with its underside at 0.5. A crate that is
// stopped rests with its centre at 0.5; one that passes must be below -1, clear of the ground's
// underside.
TEST_P(ThroughTheGround, OnlyWhenTheyDoNotTouch) {
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    GameObject* crate = Make("Crate", {0, 1, 0});
    Box(crate, {1, 1, 1});
    Body(crate);
    GetParam().setup(ground, crate);
    Frames(50);
    if (GetParam().passes) {
        EXPECT_LT(crate->transform()->position().y, -1);
    } else {
        EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    }
}

// The two layer rows name the pair in opposite orders, 9, 8 and 8, 9, because the setting belongs
// to the pair and not to a direction. Passing false as the third argument makes the pair collide
// again.
const Through kThrough[] = {
    {"Colliding", [](GameObject*, GameObject*) {}, false},
    {"LayersIgnored",
     [](GameObject* ground, GameObject* crate) {
         ground->layer = 9;
         crate->layer = 8;
         Physics::IgnoreLayerCollision(9, 8);
     },
     true},
    {"LayersIgnoredThenNot",
     [](GameObject* ground, GameObject* crate) {
         ground->layer = 9;
         crate->layer = 8;
         Physics::IgnoreLayerCollision(8, 9);
         Physics::IgnoreLayerCollision(8, 9, false);
     },
     false},
    {"DetectCollisionsOff",
     [](GameObject*, GameObject* crate) {
         crate->GetComponent<Rigidbody>()->SetDetectCollisions(false);
     },
     true},
    {"GroundShapeDisabled",
     [](GameObject* ground, GameObject*) {
         ground->GetComponent<BoxCollider>()->SetEnabled(false);
     },
     true},
    {"GroundIsATrigger",
     [](GameObject* ground, GameObject*) {
         ground->GetComponent<BoxCollider>()->SetIsTrigger(true);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ThroughTheGround, ::testing::ValuesIn(kThrough),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, LayerMatrixSurvivesTheWorldAndIsRefusedOutsideIt) {
    // Set as (3, 7) and read back as (7, 3), so the matrix must be symmetric.
    Physics::IgnoreLayerCollision(3, 7);
    World::Get().Reset();  // no world any more; the setting stays
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
    // Adding a collider brings up a new world, which must take over the stored setting. Here false
    // means the layers do not collide, the opposite sense of GetIgnoreLayerCollision.
    Make("Any", {0, 0, 0})->AddComponent<BoxCollider>();
    EXPECT_FALSE(PhysicsSystem::Get().world().GetLayerCollision(3, 7));
    // Valid layers are 0 to 31, so 32 and -1 are the nearest values outside the range.
    EXPECT_THROW(Physics::IgnoreLayerCollision(0, 32), std::invalid_argument);
    EXPECT_THROW(Physics::GetIgnoreLayerCollision(-1, 0), std::invalid_argument);
}

// World bounds of each shape, under a turn and a scale.
struct Bound {
    const char* name;
    std::function<Collider*(GameObject*)> make;
    Vector3 euler, scale;
    Vector3 center, extents;
};
void PrintTo(const Bound& b, std::ostream* os) {
    *os << b.name;
}

class Bounds : public PhysicsScene, public ::testing::WithParamInterface<Bound> {};

TEST_P(Bounds, AroundTheShapeInTheWorld) {
    const Bound& b = GetParam();
    GameObject* go = Make("Thing", {1, 2, 3});
    go->transform()->SetEulerAngles(b.euler);
    go->transform()->SetLocalScale(b.scale);
    Collider* c = b.make(go);
    // Qualified because the fixture class above is also called Bounds and hides the engine's type
    // here.
    const quill::Bounds got = c->bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.center[i], b.center[i], 1e-4f) << "centre " << i;
        EXPECT_NEAR(got.extents[i], b.extents[i], 1e-4f) << "extent " << i;
    }
    // A disabled collider reports bounds of zero size.
    c->SetEnabled(false);
    EXPECT_EQ(c->bounds().size(), Vector3::zero());
}

// Extents are half sizes, and the object stands at (1, 2, 3). The box's own centre (0, 1, 0) lifts
// the bounds to (1, 3, 3); a quarter turn about y swaps the x and z extents; scaling 2 x 4 x 6 by
// (2, 0.5, 1) gives 4 x 2 x 6 and so extents (2, 1, 3). A sphere of radius 1 under scale (1, 3, 2)
// grows to 3 on every axis, whatever its turn.
const Bound kBounds[] = {
    {"Box",
     [](GameObject* g) {
         auto* c = Box(g, {2, 4, 6});
         c->SetCenter({0, 1, 0});
         return c;
     },
     {0, 0, 0},
     {1, 1, 1},
     {1, 3, 3},
     {1, 2, 3}},
    {"BoxTurnedAboutY",
     [](GameObject* g) {
         return Box(g, {2, 4, 6});
     },
     {0, 90, 0},
     {1, 1, 1},
     {1, 2, 3},
     {3, 2, 1}},
    {"BoxScaled",
     [](GameObject* g) {
         return Box(g, {2, 4, 6});
     },
     {0, 0, 0},
     {2, 0.5f, 1},
     {1, 2, 3},
     {2, 1, 3}},
    {"SphereScaledTakesTheLargestAxis",
     [](GameObject* g) { return Ball(g, 1); },
     {30, 40, 50},
     {1, 3, 2},
     {1, 2, 3},
     {3, 3, 3}},
    {"CapsuleAlongZ",
     [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->SetDirection(2);
         c->SetHeight(5);
         return c;
     },
     {0, 0, 0},
     {1, 1, 1},
     {1, 2, 3},
     {0.5f, 0.5f, 2.5f}},
    {"MeshCube",
     [](GameObject* g) {
         auto* c = g->AddComponent<MeshCollider>();
         c->SetMesh("Cube");
         return c;
     },
     {0, 0, 0},
     {2, 2, 2},
     {1, 2, 3},
     {1, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, Bounds, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

struct Primitive {
    const char* name;
    Vector3 size;  // the renderer's primitive sizes
};
void PrintTo(const Primitive& p, std::ostream* os) {
    *os << p.name;
}

class BuiltInMeshes : public PhysicsScene, public ::testing::WithParamInterface<Primitive> {};

// Each built-in mesh has its documented size, makes a static triangle mesh a ray lands on, and
// as a convex body comes to rest on the ground.
TEST_P(BuiltInMeshes, SizedLikeTheRenderersAndUsableBothWays) {
    const Primitive& p = GetParam();
    GameObject* fixed = Make("Fixed", {0, 0, 0});
    auto* mesh = fixed->AddComponent<MeshCollider>();
    mesh->SetMesh(p.name);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(mesh->bounds().size()[i], p.size[i], 1e-4f) << i;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.01f, 20, 0.01f}, Vector3::down(), hit));
    EXPECT_EQ(Physics::ColliderOf(hit), mesh);
    // At 0.01 off the axis in x and z, a sphere of radius 0.5 is only about 0.0002 lower than at
    // its top, well within the tolerance. The plane has no height, so its hit is expected at 0.
    EXPECT_NEAR(hit.point.y, p.size.y / 2, 0.02f);
    // The fixed copy stands at the origin, where the falling one is about to land.
    Destroy(fixed);

    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {40, 1, 40});
    // Starts with its underside 0.2 above the ground's top at y = 0.
    GameObject* thing = Make("Thing", {0, p.size.y / 2 + 0.2f, 0});
    auto* hull = thing->AddComponent<MeshCollider>();
    hull->SetMesh(p.name);
    hull->SetConvex(true);
    Body(thing);
    Frames(100);
    // Upright, or fallen over (a capsule may), but on the ground and not in it.
    const float lowest = std::min({p.size.x, p.size.y, p.size.z}) / 2;
    // For the capsule, 1 x 2 x 1, the centre may rest anywhere from 0.5 when lying to 1 when
    // standing, give or take 0.03. For the plane both limits are 0.
    EXPECT_GE(thing->transform()->position().y, lowest - 0.03f);
    EXPECT_LE(thing->transform()->position().y, p.size.y / 2 + 0.03f);
    EXPECT_LT(thing->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Names, BuiltInMeshes,
                         ::testing::Values(Primitive{"Cube", {1, 1, 1}},
                                           Primitive{"Sphere", {1, 1, 1}},
                                           Primitive{"Capsule", {1, 2, 1}},
                                           Primitive{"Cylinder", {1, 2, 1}},
                                           Primitive{"Plane", {10, 0, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
