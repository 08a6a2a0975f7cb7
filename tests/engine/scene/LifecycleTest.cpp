/*
 * Checks the order in which components are called, when handles stop finding what was destroyed,
 * and what look-ups return as the scene changes. The call-order cases act on a scene and compare
 * Probe's shared static log with an expected list. The handle and look-up tests compare results
 * just after a change, and in several places again after a frame, because Destroy hides an object
 * at once but tears it down at the end of the frame. World and the log are global, so tests start
 * from a reset world, and those that read the log clear it first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace quill::test {
namespace {

using Log = std::vector<std::string>;

struct LifecycleCase {
    const char* name;
    // Builds and acts; returns nothing. Frames are run by the case itself.
    std::function<void()> act;
    // The whole log has to match, order included, so an extra callback fails the case just as a
    // missing one does. An empty list means that no callback may run.
    Log expected;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

// One step of 1/60 s, about 0.0167 s. Destruction asked for earlier is carried out within it, so
// tests call this to get past the deferred part.
void Frame() {
    World::Get().Tick(1.0 / 60);
}

// On an inactive object the label is in place before the first callback, so even Awake is logged
// under it.
Probe* MakeProbe(const char* label, GameObject* go) {
    auto* p = go->AddComponent<Probe>();
    p->label = label;
    return p;
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {
protected:
    void SetUp() override {
        World::Get().Reset();
        // Clearing after the reset also drops anything that the reset itself may have logged.
        Probe::log().clear();
    }
    void TearDown() override { World::Get().Reset(); }
};

// A probe added to an active object wakes at once; labels are set after AddComponent, so the
// first two calls carry the default label "p".
const LifecycleCase kCases[] = {
    {"CreatedActive",
     [] {
         MakeProbe("a", GameObject::Create("A"));
         Frame();
         Frame();
     },
     {"p.Awake", "p.OnEnable", "a.Start", "a.Update", "a.Update"}},
    {"CreatedInactiveThenActivated",
     [] {
         auto* go = GameObject::Create("A");
         go->SetActive(false);
         MakeProbe("a", go);
         Frame();
         // The marker splits the log: the frame before it must add nothing for an inactive object,
         // and all the callbacks must come after it.
         Probe::log().push_back("--");
         go->SetActive(true);
         Frame();
     },
     {"--", "a.Awake", "a.OnEnable", "a.Start", "a.Update"}},
    {"ParentBeforeChildEveryComponentOfAnObjectFirst",
     [] {
         auto* parent = GameObject::Create("P");
         // The parent is switched off before the child and the probes are attached, so nothing
         // wakes while the tree is built. The single SetActive(true) below then wakes everything
         // in one pass, with the labels already set.
         parent->SetActive(false);
         auto* child = GameObject::Create("C");
         child->transform()->SetParent(parent->transform());
         MakeProbe("p1", parent);
         MakeProbe("p2", parent);
         MakeProbe("c", child);
         parent->SetActive(true);
     },
     {"p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable", "c.Awake", "c.OnEnable"}},
    {"Instantiated",
     [] {
         auto* original = GameObject::Create("T");
         // The original stays inactive throughout, so the logged calls come from the copy. Its
         // label "t" shows that the value was carried over before the copy's Awake.
         original->SetActive(false);
         MakeProbe("t", original);
         auto* copy = Instantiate(original);
         copy->SetActive(true);
         Frame();
     },
     {"t.Awake", "t.OnEnable", "t.Start", "t.Update"}},
    {"DisabledAndEnabled",
     [] {
         auto* p = MakeProbe("a", GameObject::Create("A"));
         Frame();
         p->SetEnabled(false);
         Frame();
         // Start has already run in the first frame, so enabling again brings OnEnable and Update
         // but no second Start.
         p->SetEnabled(true);
         Frame();
     },
     {"p.Awake", "p.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"}},
    {"DisabledBeforeStartStartsWhenEnabled",
     [] {
         auto* p = MakeProbe("a", GameObject::Create("A"));
         // Disabled before its first frame, the probe still owes its Start. The frame in between
         // logs nothing, and Start runs in the first frame after it is enabled, ahead of Update.
         p->SetEnabled(false);
         Frame();
         p->SetEnabled(true);
         Frame();
     },
     {"p.Awake", "p.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}},
    {"DestroyedMidFrame",
     [] {
         // A destroys B during its Update: B is none at once, gets no Update, and is torn down
         // at the end of the frame.
         struct Killer : Probe {
             Ref<GameObject> victim;
             void Update() override {
                 Probe::Update();
                 // In the second frame the handle already reads as none, so Destroy is not called
                 // again and just "a.Update" is logged.
                 if (victim) Destroy(victim.get());
             }
         };
         auto* a = GameObject::Create("A");
         auto* killer = a->AddComponent<Killer>();
         killer->label = "a";
         auto* b = GameObject::Create("B");
         MakeProbe("b", b);
         killer->victim = b;
         // Drops the Awake and OnEnable calls made during set-up, so the expected list begins with
         // the first frame. Both Starts come before a's Update, which is why b still gets its
         // Start in the frame that destroys it.
         Probe::log().clear();
         Frame();
         Frame();
     },
     {"a.Start", "b.Start", "a.Update", "b.OnDisable", "b.OnDestroy", "a.Update"}},
    {"InactiveObjectDestroyedNeverWoken",
     [] {
         auto* go = GameObject::Create("A");
         go->SetActive(false);
         MakeProbe("a", go);
         // The object was inactive when its probe was added and never woke, so its teardown calls
         // neither OnDisable nor OnDestroy.
         Destroy(go);
         Frame();
     },
     {}},
};

TEST_P(Lifecycle, CallOrder) {
    GetParam().act();
    EXPECT_EQ(Probe::log(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Handles, DestroyedObjectReadsAsNoneFromTheCallOn) {
    World::Get().Reset();
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    Destroy(go);
    // No frame has run yet: the handles must read as none from the Destroy call on, although the
    // teardown is still to come. Destroying the object takes its component's handle with it.
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(pref, nullptr);
    EXPECT_THROW(pref->Ping(), NullReferenceException);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    Frame();
    EXPECT_EQ(ref.get(), nullptr);
    World::Get().Reset();
}

// Handles keep what they found until an object goes; each way of going must reach a handle
// that was used just before, and leave handles to the others as they were.
TEST(Handles, UsedHandlesSeeEveryWayAnObjectGoes) {
    // One way of making the child or its probe go. Both objects are passed in, and a way uses the
    // one it needs.
    struct Way {
        const char* what;
        std::function<void(GameObject* parent, GameObject* child)> apply;
    };
    const Way ways[] = {
        {"destroyed", [](GameObject*, GameObject* child) { Destroy(child); }},
        {"parent destroyed", [](GameObject* parent, GameObject*) { Destroy(parent); }},
        {"destroyed at once",
         [](GameObject*, GameObject* child) { World::Get().DestroyImmediate(child); }},
        {"parent destroyed at once",
         [](GameObject* parent, GameObject*) { World::Get().DestroyImmediate(parent); }},
        {"component destroyed",
         [](GameObject*, GameObject* child) { Destroy(child->GetComponent<Probe>()); }},
        {"destroyed later, then the frame",
         [](GameObject*, GameObject* child) {
             // The delay of 0.01 s is shorter than one frame of about 0.0167 s, so a single frame
             // is enough for the object to go.
             Destroy(child, 0.01f);
             Frame();
         }},
        {"scene unloaded",
         [](GameObject*, GameObject*) { World::Get().UnloadScene(World::Get().activeScene()); }},
    };
    for (const Way& way : ways) {
        World::Get().Reset();
        GameObject* parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(parent->transform());
        Probe* probe = MakeProbe("c", child);
        GameObject* other = GameObject::Create("Other");
        // Keeps the bystander out of the scene that the last way unloads. Without this its handle
        // would rightly turn to none there, and the checks on otherRef would fail.
        DontDestroyOnLoad(other);
        Ref<GameObject> childRef(child);
        Ref<Probe> probeRef(probe);
        Ref<GameObject> otherRef(other);
        ASSERT_EQ(childRef.get(), child);  // found and kept
        ASSERT_EQ(probeRef.get(), probe);
        ASSERT_EQ(otherRef.get(), other);
        // Destroying just the component leaves its object alive, so childRef must still find the
        // child while probeRef finds nothing.
        const bool objectGoes = std::string(way.what) != "component destroyed";
        way.apply(parent, child);
        EXPECT_EQ(childRef.get(), objectGoes ? nullptr : child) << way.what;
        EXPECT_EQ(probeRef.get(), nullptr) << way.what;
        EXPECT_EQ(otherRef.get(), other) << way.what;
        // The checks are repeated after a frame because several ways merely mark the object at
        // first. Carrying out the removal must neither bring a handle back nor disturb the
        // bystander's.
        Frame();
        EXPECT_EQ(childRef.get(), objectGoes ? nullptr : child) << way.what;
        EXPECT_EQ(probeRef.get(), nullptr) << way.what;
        EXPECT_EQ(otherRef.get(), other) << way.what;
    }
    World::Get().Reset();
}

TEST(Handles, ExceptionInGameCodeIsLoggedAndTheFrameGoesOn) {
    World::Get().Reset();
    Probe::log().clear();
    struct Thrower : Probe {
        // The base Update is not called, so this probe logs no Update of its own. It also keeps
        // the default label, which is why the expected log has "p.Start" but no "p.Update".
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> errors;
    int cap = Debug::AddCapture([&](LogLevel l, const std::string& m) {
        if (l == LogLevel::Error) errors.push_back(m);
    });
    GameObject::Create("T")->AddComponent<Thrower>();
    MakeProbe("after", GameObject::Create("B"));
    Probe::log().clear();
    Frame();
    // The capture writes to a local vector by reference, so it is taken off before the checks
    // below, which could leave the test early.
    Debug::RemoveCapture(cap);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(errors[0].find("'T'"), std::string::npos);
    // The thrower comes first, so "after.Update" shows that the exception ended one component's
    // update and not the frame.
    EXPECT_EQ(Probe::log(), (Log{"p.Start", "after.Start", "after.Update"}));
    World::Get().Reset();
}

TEST(Lookups, ByNameTagTypeActiveOnlyUnlessAsked) {
    World::Get().Reset();
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->tag = "Player";
    auto* probe = MakeProbe("c", child);
    EXPECT_EQ(GameObject::Find("Child"), child);
    EXPECT_EQ(GameObject::Find("Root/Child"), child);
    EXPECT_EQ(GameObject::FindWithTag("Player"), child);
    EXPECT_EQ(FindObjectOfType<Probe>(), probe);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), probe);
    // The search upwards begins at the object itself, so the child gets its own Transform and not
    // the root's.
    EXPECT_EQ(child->GetComponentInParent<Transform>(), child->transform());
    EXPECT_EQ(root->transform()->Find("Child"), child->transform());
    EXPECT_EQ(root->transform()->GetChild(0), child->transform());
    // Switching off the root leaves the child's own flag set but makes it inactive in the
    // hierarchy. The scene-wide look-ups below then skip it, whereas Transform::Find still reaches
    // it, since it goes by the tree and not by activity.
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), probe);
    EXPECT_EQ(root->transform()->Find("Child"), child->transform());
    World::Get().Reset();
}

// The type look-ups keep their list between calls; after every kind of change they must
// still agree with a fresh walk of the scene, in the same order.
TEST(Lookups, TypeListsFollowEveryChangeToTheScene) {
    World::Get().Reset();
    // Collects probes root by root through the component search. It is first checked against the
    // slow walk and then serves as the reference for the kept lists.
    auto walk = [](bool includeInactive) {
        std::vector<Probe*> out;
        for (GameObject* root : World::Get().AllRoots())
            for (Probe* p : root->GetComponentsInChildren<Probe>(includeInactive)) out.push_back(p);
        return out;
    };
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    MakeProbe("a", a);
    // The steps build on one another and must stay in this order. Reactivating needs the earlier
    // deactivation, for example, and the unload at the end takes the scene made in the step before
    // it.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"component added", [&] { MakeProbe("b", b); }},
        {"object created", [&] { MakeProbe("d", GameObject::Create("D")); }},
        {"reparented", [&] { b->transform()->SetParent(c->transform()); }},
        {"child added after",
         [&] {
             // E gets its probe while it is still a root, so the move under C changes the probe's
             // place in the list. C's children are then B, E, and the next step turns them into E,
             // B.
             GameObject* e = GameObject::Create("E");
             MakeProbe("e", e);
             e->transform()->SetParent(c->transform());
         }},
        {"sibling order", [&] { b->transform()->SetAsLastSibling(); }},
        {"deactivated", [&] { c->SetActive(false); }},
        {"reactivated", [&] { c->SetActive(true); }},
        {"instantiated under", [&] { Instantiate(b, a->transform()); }},
        {"destroyed this frame", [&] { Destroy(a); }},
        {"destroy carried out", [&] { Frame(); }},
        {"component destroyed",
         [&] {
             Destroy(b->GetComponent<Probe>());
             Frame();
         }},
        {"kept over loads", [&] { DontDestroyOnLoad(c); }},
        {"new active scene",
         [&] {
             // F is created after the switch, so the new active scene holds a probe for the unload
             // step to take away.
             World::Get().SetActiveScene(World::Get().NewScene());
             MakeProbe("f", GameObject::Create("F"));
         }},
        {"scene unloaded", [&] { World::Get().UnloadScene(World::Get().activeScene()); }},
    };
    // Each object asked on its own whether it is active in hierarchy, the slow way.
    std::function<void(GameObject*, bool, std::vector<Probe*>&)> slow =
        [&](GameObject* g, bool includeInactive, std::vector<Probe*>& out) {
            // An inactive object ends the walk for its whole subtree, since nothing below it can
            // be active in the hierarchy. Destroyed objects are left out even when inactive ones
            // are asked for.
            if ((!includeInactive && !g->activeInHierarchy()) || !g->alive()) return;
            for (auto& c : g->components())
                if (auto* p = dynamic_cast<Probe*>(c.get()); p && p->alive()) out.push_back(p);
            // An object's own components come before its children's, depth first and in sibling
            // order. The comparisons depend on this order as well as on the contents.
            for (Transform* t : g->transform()->children())
                slow(t->gameObject(), includeInactive, out);
        };
    for (const auto& [what, step] : steps) {
        FindObjectsOfType<Probe>();  // the list is built before the change
        // Read right before the step, so that a difference can come from nothing but the step
        // itself.
        const uint64_t version = World::Get().activeTreeVersion();
        step();
        // Lists of active children kept by version must see every one of these changes.
        EXPECT_NE(World::Get().activeTreeVersion(), version) << what;
        for (bool inactive : {false, true}) {
            std::vector<Probe*> reference;
            for (GameObject* root : World::Get().AllRoots()) slow(root, inactive, reference);
            EXPECT_EQ(walk(inactive), reference) << what;
            EXPECT_EQ(FindObjectsOfType<Probe>(inactive), walk(inactive)) << what;
            const std::vector<Probe*> all = walk(inactive);
            // The single look-up must agree with the head of the full list, or give null when the
            // list is empty.
            EXPECT_EQ(FindObjectOfType<Probe>(inactive), all.empty() ? nullptr : all.front())
                << what;
        }
        // A second type filtered from the same walk of the scene, asked after the first.
        std::vector<Transform*> transforms;
        for (GameObject* root : World::Get().AllRoots())
            for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                transforms.push_back(t);
        EXPECT_EQ(FindObjectsOfType<Transform>(true), transforms) << what;
    }
    World::Get().Reset();
    EXPECT_TRUE(FindObjectsOfType<Probe>(true).empty());
}

TEST(Hierarchy, ReparentingUnderAnInactiveParentDisables) {
    World::Get().Reset();
    Probe::log().clear();
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* go = GameObject::Create("A");
    MakeProbe("a", go);
    go->transform()->SetPosition({1, 2, 3});
    off->transform()->SetPosition({10, 0, 0});
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 3}));
    // Reparenting keeps the world position by default, so the local one becomes (1, 2, 3) - (10,
    // 0, 0) = (-9, 2, 3).
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{-9, 2, 3}));
    // The object's own flag is still set, but its new parent is inactive. That counts as a disable
    // and not a teardown, so OnDisable is logged without OnDestroy.
    EXPECT_EQ(Probe::log(), (Log{"p.Awake", "p.OnEnable", "a.OnDisable"}));
    World::Get().Reset();
}

}  // namespace
}  // namespace quill::test
