// World poses are kept between reads: after every kind of change, anywhere up the chain, a read
// gives exactly what the chain of local poses gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/World.h"

namespace quill::test {
namespace {

// Compares without any tolerance. A kept value that is merely close, or one computed in another
// order with different rounding, counts as wrong.
bool Exactly(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The world pose straight from the local ones, in the order the engine applies them.
Vector3 ChainPosition(const Transform* t) {
    Vector3 p = t->localPosition();
    // Walks up from the direct parent, and at each ancestor scales, then rotates, then translates.
    // In MakeRig's poses the leaf's (0.5, 0, 1) is doubled by mid to (1, 0, 2) and moved by (0, 1,
    // 4) to (1, 1, 6), before root turns and moves it in turn.
    for (const Transform* a = t->parent(); a; a = a->parent())
        p = a->localRotation() * Vector3::Scale(p, a->localScale()) + a->localPosition();
    return p;
}
// The recursion multiplies from the root down with the parent on the left, giving (root * mid) *
// leaf. Grouping the product differently could round differently and fail the exact comparison.
Quaternion ChainRotation(const Transform* t) {
    return t->parent() ? ChainRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Matrix4x4 ChainMatrix(const Transform* t) {
    // Built from the local poses alone, so it does not lean on the kept world matrix that it is
    // compared with.
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? ChainMatrix(t->parent()) * local : local;
}
bool Exactly(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// Plain pointers to transforms owned by the world. They are good until the next Reset, so a rig
// has to be made anew after one.
struct Rig {
    Transform *root, *mid, *leaf, *other;
};

Rig MakeRig() {
    Rig r;
    r.root = GameObject::Create("Root")->transform();
    r.mid = GameObject::Create("Mid")->transform();
    r.leaf = GameObject::Create("Leaf")->transform();
    r.other = GameObject::Create("Other")->transform();
    // Linked before the poses are set, so the values below are local to the final parents: root,
    // then mid, then leaf, with other standing apart.
    r.mid->SetParent(r.root, false);
    r.leaf->SetParent(r.mid, false);
    r.root->SetLocalPosition({1, 2, 3});
    r.root->SetLocalEulerAngles({0, 30, 0});
    r.mid->SetLocalPosition({0, 1, 4});
    // A scale other than 1 in the middle of the chain makes the leaf's world position depend on
    // more than rotations and offsets.
    r.mid->SetLocalScale({2, 2, 2});
    r.leaf->SetLocalPosition({0.5f, 0, 1});
    r.leaf->SetLocalEulerAngles({10, 0, 5});
    r.other->SetLocalPosition({-7, 0, 2});
    r.other->SetLocalEulerAngles({0, -90, 0});
    return r;
}

struct Change {
    const char* what;
    std::function<void(Rig&)> apply;
};

TEST(PoseCache, EveryKindOfChangeIsSeenBelowIt) {
    // Changes to root have to reach mid and leaf, two levels down. The setters that take world
    // values must still leave local poses from which the chain gives the same result.
    const Change changes[] = {
        {"root local position",
         [](Rig& r) {
             r.root->SetLocalPosition({4, 0, 0});
         }},
        {"root local rotation",
         [](Rig& r) {
             r.root->SetLocalRotation(Quaternion::Euler({0, 75, 0}));
         }},
        {"root local euler angles",
         [](Rig& r) {
             r.root->SetLocalEulerAngles({5, 6, 7});
         }},
        {"root local scale",
         [](Rig& r) {
             r.root->SetLocalScale({3, 1, 1});
         }},
        {"mid world position",
         [](Rig& r) {
             r.mid->SetPosition({9, 9, 9});
         }},
        {"mid world rotation",
         [](Rig& r) {
             r.mid->SetRotation(Quaternion::Euler({0, 0, 40}));
         }},
        {"mid position and rotation",
         [](Rig& r) {
             r.mid->SetPositionAndRotation({1, 1, 1}, Quaternion::Euler({20, 0, 0}));
         }},
        {"mid euler angles",
         [](Rig& r) {
             r.mid->SetEulerAngles({0, 45, 0});
         }},
        {"mid forward",
         [](Rig& r) {
             r.mid->SetForward({1, 0, 1});
         }},
        {"mid translate",
         [](Rig& r) {
             // Root is turned by 30 degrees, so a step along mid's own axes and the same step
             // along the world's end in different places. The two translate cases therefore test
             // different results.
             r.mid->Translate({0, 0, 2});
         }},
        {"mid translate in world",
         [](Rig& r) {
             r.mid->Translate({0, 0, 2}, true);
         }},
        {"mid rotate",
         [](Rig& r) {
             r.mid->Rotate({0, 15, 0});
         }},
        {"mid rotate in world",
         [](Rig& r) {
             r.mid->Rotate({0, 15, 0}, true);
         }},
        {"mid rotate around",
         [](Rig& r) {
             r.mid->RotateAround({0, 0, 0}, {0, 1, 0}, 30);
         }},
        {"mid look at",
         [](Rig& r) {
             r.mid->LookAt({10, 0, -10});
         }},
        {"leaf moves to another parent", [](Rig& r) { r.leaf->SetParent(r.other, false); }},
        {"leaf moves to another parent, staying put", [](Rig& r) { r.leaf->SetParent(r.other); }},
        {"mid moves to another parent", [](Rig& r) { r.mid->SetParent(r.other, false); }},
        {"mid becomes a root", [](Rig& r) { r.mid->SetParent(nullptr, false); }},
        {"root goes under another", [](Rig& r) { r.root->SetParent(r.other, false); }},
        {"the new parent moves after the move",
         [](Rig& r) {
             // The reads between the move and the later change refresh the leaf's kept pose under
             // its new parent. Without them the values could still be marked stale from the move,
             // and a missed link to the new parent would go unnoticed.
             r.leaf->SetParent(r.other, false);
             (void)r.leaf->position();
             (void)r.leaf->rotation();
             r.other->SetLocalPosition({0, 5, 0});
             r.other->SetLocalRotation(Quaternion::Euler({0, 10, 0}));
         }},
        {"the old parent moves after the move",
         [](Rig& r) {
             r.leaf->SetParent(r.other, false);
             (void)r.leaf->position();
             // The leaf no longer hangs under mid, so its pose must keep following other, whatever
             // mid does.
             r.mid->SetLocalPosition({3, 3, 3});
         }},
    };
    for (const Change& c : changes) {
        World::Get().Reset();
        Rig r = MakeRig();
        // Read everything first, so that stale kept values would show.
        for (Transform* t : {r.root, r.mid, r.leaf, r.other}) {
            (void)t->position();
            (void)t->rotation();
            (void)t->localToWorldMatrix();
        }
        c.apply(r);
        // Transforms that the change should not touch are checked too, so that a wrong update to
        // them is caught as well.
        for (Transform* t : {r.root, r.mid, r.leaf, r.other}) {
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            const Vector3 wantP = ChainPosition(t);
            const Quaternion wantQ = ChainRotation(t);
            EXPECT_TRUE(Exactly(p, wantP)) << c.what << ": " << t->name() << " position";
            EXPECT_TRUE(q.x == wantQ.x && q.y == wantQ.y && q.z == wantQ.z && q.w == wantQ.w)
                << c.what << ": " << t->name() << " rotation";
            EXPECT_TRUE(Exactly(t->localToWorldMatrix(), ChainMatrix(t)))
                << c.what << ": " << t->name() << " matrix";
        }
    }
    World::Get().Reset();
}

TEST(PoseCache, CopiesGiveTheirOwnPoses) {
    World::Get().Reset();
    Rig r = MakeRig();
    (void)r.leaf->position();
    // The original leaf's world pose was read just before, so it may already be kept when the tree
    // is copied. The copy hangs under other instead of root and must not take that pose over.
    GameObject* copy = Instantiate(r.mid->gameObject(), r.other);
    Transform* copyLeaf = copy->transform()->GetChild(0);
    EXPECT_TRUE(Exactly(copyLeaf->position(), ChainPosition(copyLeaf)));
    EXPECT_FALSE(Exactly(copyLeaf->position(), r.leaf->position()));
    // Moves the copy's new parent after the copy's pose has been read, so the value kept by that
    // read must be given up too.
    r.other->SetLocalPosition({0, -3, 0});
    EXPECT_TRUE(Exactly(copyLeaf->position(), ChainPosition(copyLeaf)));
    World::Get().Reset();
}

}  // namespace
}  // namespace quill::test
