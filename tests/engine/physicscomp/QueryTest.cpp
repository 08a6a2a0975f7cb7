/*
 * Checks which colliders overlap and ray queries report for a layer mask, and how the trigger and
 * sync switches change the answer. The fixture names a layer and places one set of balls, and the
 * tests compare the names of the colliders found with those expected. A further group checks that
 * layer names, indices and masks agree with one another.
 */
#include "PhysicsScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace quill::test {
namespace {

// The Truck row in the fixture writes this index as a plain 8, so the two must change together.
constexpr int kVehicle = 8;

// Balls of radius 0.5 around the origin on different layers, one far away, one a trigger.
class Queries : public PhysicsScene {
protected:
    void SetUp() override {
        // The base resets the world and the settings, so it has to run before anything is named or
        // placed.
        PhysicsScene::SetUp();
        LayerMask::SetLayerName(kVehicle, "Vehicle");
        struct Placed {
            const char* name;
            Vector3 at;
            int layer;
            bool trigger;
        };
        // The overlap tests use a sphere of radius 2 at the origin. A ball centred 1.5 away covers
        // 1 to 2 and is found, while Far starts at 49.5 and is out of reach whatever the mask.
        const Placed placed[] = {
            {"Rock", {0, 0, 0}, 0, false},      {"Lake", {1.5f, 0, 0}, 4, false},
            {"Truck", {-1.5f, 0, 0}, 8, false}, {"Ghost", {0, 1.5f, 0}, 2, false},
            {"Zone", {0, 0, 1.5f}, 0, true},    {"Far", {50, 0, 0}, 0, false},
        };
        for (const Placed& s : placed) {
            GameObject* go = Make(s.name, s.at);
            go->layer = s.layer;
            Ball(go, 0.5f)->SetIsTrigger(s.trigger);
        }
    }
};

// Sorting makes the result independent of the order the query reports in. Duplicates stay, so a
// collider reported twice fails the comparison.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
}

struct Overlap {
    const char* name;
    int mask;
    bool hitTriggers;
    std::vector<std::string> expected;
};
// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the raw bytes of the parameter.
void PrintTo(const Overlap& o, std::ostream* os) {
    *os << o.name;
}

class OverlapByMask : public Queries, public ::testing::WithParamInterface<Overlap> {};

TEST_P(OverlapByMask, FindsTheCollidersOnTheMaskedLayers) {
    // This is a global switch. The fixture's reset keeps it from reaching the next test.
    Physics::queriesHitTriggers = GetParam().hitTriggers;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, GetParam().mask)),
              Sorted(GetParam().expected));
}

// Rock and Zone share layer 0, so only the trigger switch can tell them apart. The shifted mask is
// 16 + 256 = 272, the bits of Lake and Truck.
const Overlap kOverlaps[] = {
    {"AllLayers", Physics::AllLayers, true, {"Rock", "Lake", "Truck", "Ghost", "Zone"}},
    {"Default", LayerMask::GetMask("Default"), true, {"Rock", "Zone"}},
    {"DefaultWithoutTriggers", LayerMask::GetMask("Default"), false, {"Rock"}},
    {"WaterAndVehicle", 1 << 4 | 1 << kVehicle, true, {"Lake", "Truck"}},
    {"IgnoreRaycastLayer", Physics::IgnoreRaycastLayer, true, {"Ghost"}},
    {"Nothing", 0, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Masks, OverlapByMask, ::testing::ValuesIn(kOverlaps),
                         [](const auto& info) { return std::string(info.param.name); });

// A mask built from names sees names given at run time (the table above is built before).
TEST_F(Queries, MaskFromRunTimeLayerName) {
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::GetMask("Water", "Vehicle"))),
              Sorted({"Lake", "Truck"}));
}

struct Ray {
    const char* name;
    Vector3 origin, direction;
    int mask;
    const char* expected;  // nullptr: no hit
};
void PrintTo(const Ray& r, std::ostream* os) {
    *os << r.name;
}

class RaycastByMask : public Queries, public ::testing::WithParamInterface<Ray> {};

TEST_P(RaycastByMask, HitsTheFirstColliderOnTheMask) {
    const Ray& r = GetParam();
    RaycastHit hit;
    const bool any = Physics::Raycast(r.origin, r.direction, hit, Physics::Infinity, r.mask);
    // The overload without a hit record must agree with the one that fills it in.
    EXPECT_EQ(Physics::Raycast(r.origin, r.direction, Physics::Infinity, r.mask), any);
    // Without a hit there is no collider to look up, so the test ends here.
    if (!r.expected) {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    Collider* c = Physics::ColliderOf(hit);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), r.expected);
    // Holds because the rays aim at the balls' centres. From x = -10 the Truck's centre is 8.5
    // away, less the radius gives 8.
    EXPECT_NEAR(hit.distance, (c->transform()->position() - r.origin).magnitude() - 0.5f, 1e-3f);
}

// From the left the ray meets Truck, Rock and Lake in that order, so the water mask must pass
// through two balls. From above, Ghost covers Rock and stops the ray only when its layer is in the
// mask.
const Ray kRays[] = {
    {"FromTheLeftDefaultMask", {-10, 0, 0}, {1, 0, 0}, Physics::DefaultRaycastLayers, "Truck"},
    {"FromTheLeftWaterOnly", {-10, 0, 0}, {1, 0, 0}, 1 << 4, "Lake"},
    {"FromAboveSkipsIgnoreRaycast", {0, 10, 0}, {0, -1, 0}, Physics::DefaultRaycastLayers, "Rock"},
    {"FromAboveAllLayers", {0, 10, 0}, {0, -1, 0}, Physics::AllLayers, "Ghost"},
    {"IntoNothing", {0, 10, 0}, {0, 1, 0}, Physics::AllLayers, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rays, RaycastByMask, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball moved by code: queries that sync see it where it is now, queries in a scope without
// the sync see it where the last update left it, until the next one; the scope puts both
// switches back.
TEST_F(Queries, WithoutTheSyncQueriesSeeTheWorldAsLastUpdated) {
    GameObject* far = GameObject::Find("Far");
    ASSERT_NE(far, nullptr);
    // Brings the physics world up to date first, so that the move below is the only change it has
    // not seen.
    Physics::SyncTransforms();
    far->transform()->SetPosition({0, 0, -5});
    // The ray runs from z = -10 to -4. Far at z = -5 is met after 4.5, while Rock begins at -0.5
    // and is beyond the range, so no other ball can answer.
    auto hitsFar = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 6) &&
               Physics::ColliderOf(hit)->name() == "Far";
    };
    {
        // The inner braces end this scope before the checks that both switches are back.
        Physics::QueryScope stale(true, false);
        EXPECT_FALSE(hitsFar()) << "moved since the last update: not seen yet";
        EXPECT_FALSE(Physics::autoSyncTransforms);
        Physics::SyncTransforms();
        EXPECT_TRUE(hitsFar()) << "seen once the world is updated";
        far->transform()->SetPosition({50, 0, 0});
        EXPECT_TRUE(hitsFar()) << "the old place until the next update";
    }
    EXPECT_TRUE(Physics::autoSyncTransforms);
    EXPECT_TRUE(Physics::queriesHitTriggers);
    EXPECT_FALSE(hitsFar()) << "a syncing query sees the move at once";
}

struct Named {
    const char* name;
    int layer;
};
void PrintTo(const Named& n, std::ostream* os) {
    *os << n.name;
}
class LayerNames : public Queries, public ::testing::WithParamInterface<Named> {};

TEST_P(LayerNames, NameToLayerAndBack) {
    EXPECT_EQ(LayerMask::NameToLayer(GetParam().name), GetParam().layer);
    // An unknown name gives -1, which has no name to return to and is not a valid shift count. For
    // Water the checks are 4 and 1 << 4 = 16.
    if (GetParam().layer >= 0) {
        EXPECT_EQ(LayerMask::LayerToName(GetParam().layer), GetParam().name);
        EXPECT_EQ(LayerMask::GetMask(GetParam().name), 1 << GetParam().layer);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, LayerNames,
                         ::testing::Values(Named{"Default", 0}, Named{"TransparentFX", 1},
                                           Named{"Ignore Raycast", 2}, Named{"Water", 4},
                                           Named{"UI", 5}, Named{"Vehicle", kVehicle},
                                           Named{"Nowhere", -1}, Named{"", -1}),
                         [](const auto& info) {
                             // GoogleTest accepts only non-empty names without spaces, so "Ignore
                             // Raycast" loses its space and the empty name gets a word of its own.
                             std::string n = info.param.name;
                             std::erase(n, ' ');
                             return n.empty() ? std::string("Empty") : n;
                         });

}  // namespace
}  // namespace quill::test
