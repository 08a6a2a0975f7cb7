#include <functional>

#include "PhysicsScene.h"
#include "engine/physics/WheelCollider.h"

namespace quill::test {
namespace {

// The sync before a step skips what did not change since it last looked (by the Transforms'
// change stamps), and the write-back skips bodies that did not move. Each case lets the scene
// settle for many steps (so everything has been skipped a while), then changes one thing the
// way game code does; a ray straight down must find the top of the named object's box where
// its Transform now says, and every Rigidbody's Transform must sit on its body.
//
// Yard > Shelf > Crate (static unit box); Dolly > Cart (kinematic body, unit box: left alone,
// so never written back) > Lid (box); Sled (dynamic body, no gravity, asleep, unit box).
struct Parts {
    GameObject *yard, *shelf, *crate, *dolly, *cart, *lid, *sled;
};

Parts BuildParts() {
    Parts s;
    s.yard = Make("Yard", {0, 0, 0});
    s.shelf = Make("Shelf", {0, 0, 0}, s.yard);
    s.crate = Make("Crate", {0, 0, 0}, s.shelf);
    Box(s.crate, {1, 1, 1});
    s.dolly = Make("Dolly", {10, 0, 0});
    s.cart = Make("Cart", {0, 0, 0}, s.dolly);
    Body(s.cart, true);
    Box(s.cart, {1, 1, 1});
    s.lid = Make("Lid", {0, 0, 2}, s.cart);
    Box(s.lid, {1, 1, 1});
    s.sled = Make("Sled", {-10, 0, 0});
    Body(s.sled, false, false);
    Box(s.sled, {1, 1, 1});
    return s;
}

struct PartChange {
    const char* name;
    std::function<void(Parts&)> apply;
    const char* target;  // whose box the ray looks for
    Vector3 rayAt;       // x, z of the ray
    float top;           // y of the box's top
};
void PrintTo(const PartChange& c, std::ostream* os) {
    *os << c.name;
}

class SyncByStamps : public PhysicsScene, public ::testing::WithParamInterface<PartChange> {};

TEST_P(SyncByStamps, TheWorldFollowsWhatChanged) {
    Parts s = BuildParts();
    Frames(2);
    s.sled->GetComponent<Rigidbody>()->Sleep();
    Frames(30);
    GetParam().apply(s);
    Frames(1);

    RaycastHit hit;
    const Vector3 from = GetParam().rayAt + Vector3{0, 50, 0};
    ASSERT_TRUE(Physics::Raycast(from, Vector3::down(), hit));
    EXPECT_EQ(Physics::ColliderOf(hit)->gameObject()->name, GetParam().target);
    // The cart's two boxes make one compound shape, which Bullet's iterative ray hits within
    // a centimetre; every change below moves what the ray meets by a metre or more.
    EXPECT_NEAR(hit.point.y, GetParam().top, 0.02f);
    for (GameObject* go : {s.cart, s.sled}) {
        SCOPED_TRACE(go->name);
        const Rigidbody* body = go->GetComponent<Rigidbody>();
        const Vector3 d = go->transform()->position() - body->position();
        EXPECT_LT(d.magnitude(), 1e-4f);
    }
}

const PartChange kPartChanges[] = {
    {"NothingChanged", [](Parts&) {}, "Crate", {0, 0, 0}, 0.5f},
    {"StaticMovedThroughItsGrandparent",
     [](Parts& s) {
         s.yard->transform()->SetPosition({0, 3, 0});
     },
     "Crate",
     {0, 0, 0},
     3.5f},
    {"StaticScaledThroughItsGrandparent",
     [](Parts& s) {
         s.yard->transform()->SetLocalScale({1, 4, 1});
     },
     "Crate",
     {0, 0, 0},
     2},
    {"StaticTurnedThroughItsParent",
     [](Parts& s) {
         s.shelf->transform()->SetEulerAngles({0, 0, 45});
     },
     "Crate",
     {0, 0, 0},
     0.70711f},
    {"KinematicMovedByTheScript",
     [](Parts& s) {
         s.cart->transform()->SetPosition({10, 2, 0});
     },
     "Cart",
     {10, 0, 0},
     2.5f},
    {"KinematicMovedThroughItsParent",
     [](Parts& s) {
         s.dolly->transform()->SetPosition({10, 0, 5});
     },
     "Cart",
     {10, 0, 5},
     0.5f},
    {"ColliderMovedOnItsBody",
     [](Parts& s) {
         s.lid->transform()->SetLocalPosition({0, 1, 2});
     },
     "Lid",
     {10, 0, 2},
     1.5f},
    {"ColliderScaledThroughItsBody",
     [](Parts& s) {
         s.cart->transform()->SetLocalScale({1, 3, 1});
     },
     "Lid",
     {10, 0, 2},
     1.5f},
    {"SleepingBodyTeleported",
     [](Parts& s) {
         s.sled->transform()->SetPosition({-10, 4, 3});
     },
     "Sled",
     {-10, 0, 3},
     4.5f},
    {"SleepingBodyMovedByItsBody",
     [](Parts& s) {
         s.sled->GetComponent<Rigidbody>()->MovePosition({-10, 1, -3});
     },
     "Sled",
     {-10, 0, -3},
     1.5f},
};

INSTANTIATE_TEST_SUITE_P(Cases, SyncByStamps, ::testing::ValuesIn(kPartChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Rig > Axle (kinematic body) > Hub (wheel); Spare (another body). The wheel's place on its
// body after one change, made once the sync has skipped it for a while.
struct HubChange {
    const char* name;
    std::function<void(GameObject* rig, GameObject* axle, GameObject* hub, WheelCollider* w)> apply;
    const char* body;  // whose body the wheel is on
    Vector3 position;  // the wheel's position on it
};
void PrintTo(const HubChange& c, std::ostream* os) {
    *os << c.name;
}

class WheelSyncByStamps : public PhysicsScene, public ::testing::WithParamInterface<HubChange> {};

TEST_P(WheelSyncByStamps, TheWheelSitsWhereItsTransformSays) {
    GameObject* rig = Make("Rig", {0, 0, 0});
    GameObject* axle = Make("Axle", {0, 5, 0}, rig);
    Body(axle, true);
    GameObject* hub = Make("Hub", {1, 1, 2}, axle);
    auto* wheel = hub->AddComponent<WheelCollider>();
    GameObject* spare = Make("Spare", {20, 5, 0});
    Body(spare, true);
    Frames(30);
    GetParam().apply(rig, axle, hub, wheel);
    Frames(1);

    ASSERT_NE(wheel->wheelId(), kNoId);
    PhysicsWorld& w = PhysicsSystem::Get().world();
    EXPECT_EQ(w.GetWheelBody(wheel->wheelId()),
              GameObject::Find(GetParam().body)->GetComponent<Rigidbody>()->bodyId());
    const Vector3 at = w.GetWheelDesc(wheel->wheelId()).position;
    EXPECT_LT((at - GetParam().position).magnitude(), 1e-5f) << at.x << " " << at.y << " " << at.z;
}

const HubChange kHubChanges[] = {
    {"NothingChanged", [](auto...) {}, "Axle", {1, 1, 2}},
    {"HubMoved",
     [](GameObject*, GameObject*, GameObject* hub, WheelCollider*) {
         hub->transform()->SetLocalPosition({1, 1, 3});
     },
     "Axle",
     {1, 1, 3}},
    {"BodyMovedAlone",
     [](GameObject*, GameObject* axle, GameObject*, WheelCollider*) {
         axle->transform()->SetPosition({4, 6, 0});
     },
     "Axle",
     {1, 1, 2}},
    {"BodyScaled",
     [](GameObject*, GameObject* axle, GameObject*, WheelCollider*) {
         axle->transform()->SetLocalScale({2, 2, 2});
     },
     "Axle",
     {2, 2, 4}},
    {"ScaledAboveTheBody",
     [](GameObject* rig, GameObject*, GameObject*, WheelCollider*) {
         rig->transform()->SetLocalScale({1, 3, 1});
     },
     "Axle",
     {1, 3, 2}},
    {"CentreMoved",
     [](GameObject*, GameObject*, GameObject*, WheelCollider* w) {
         w->SetCenter({0, -0.5f, 0});
     },
     "Axle",
     {1, 0.5f, 2}},
    {"MovedToAnotherBody",
     [](GameObject*, GameObject*, GameObject* hub, WheelCollider*) {
         hub->transform()->SetParent(GameObject::Find("Spare")->transform(), false);
     },
     "Spare",
     {1, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WheelSyncByStamps, ::testing::ValuesIn(kHubChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A sleeping body on a moving one keeps its simulated place: the write-back of the carrier
// moves the Transform above it, so it is written back too.
TEST_F(PhysicsScene, SleepingBodyOnAMovingOneStaysWhereItIsSimulated) {
    GameObject* truck = Make("Truck", {0, 0, 0});
    Rigidbody* carrier = Body(truck, false, false);
    Box(truck, {2, 0.2f, 4});
    GameObject* load = Make("Load", {0, 3, 0}, truck);
    Rigidbody* body = Body(load, false, false);
    Box(load, {1, 1, 1});
    Frames(2);
    body->Sleep();
    Frames(10);
    const Vector3 at = body->position();
    carrier->SetVelocity({0, 0, 5});
    Frames(10);
    EXPECT_GT(truck->transform()->position().z, 0.5f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_LT((load->transform()->position() - at).magnitude(), 1e-4f);
}

}  // namespace
}  // namespace quill::test
