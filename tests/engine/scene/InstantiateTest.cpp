/*
 * Clones a parent and child whose components refer to objects inside the tree, outside it and to
 * nothing, then checks where the clone's references lead. Links within the tree must lead to the
 * copied objects, while outside links and nulls stay as they were. The event is invoked last
 * because it changes a value on its target, which shows whose component the stored call reached.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace quill::test {
namespace {

class Holder : public Behaviour {
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> list;
    Event onPress;
    int value = 0;
    void Bump(int by) { value += by; }
};

// The event stores "Bump" as text, so the method is registered here under that same name along
// with the fields to be copied.
Registration<Holder, Behaviour> holderType("Holder", [](auto& t) {
    t.Field("inside", &Holder::inside);
    t.Field("outside", &Holder::outside);
    t.Field("peer", &Holder::peer);
    t.Field("list", &Holder::list);
    t.Field("onPress", &Holder::onPress);
    t.Field("value", &Holder::value);
    t.Method("Bump", &Holder::Bump);
});

TEST(Instantiate, ReferencesIntoTheTreeAreRemappedOthersKept) {
    World::Get().Reset();
    auto* outsider = GameObject::Create("Outsider");
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    auto* rootHolder = root->AddComponent<Holder>();
    auto* childHolder = child->AddComponent<Holder>();
    rootHolder->inside = child;
    rootHolder->outside = outsider;
    rootHolder->peer = childHolder;
    rootHolder->list = {child, outsider, nullptr};
    rootHolder->value = 7;
    // The target is held as an instance id rather than a Ref, so the clone must translate this
    // number too. Otherwise Invoke would add 5 to the original child's value and leave the copy's
    // at 0.
    rootHolder->onPress.calls.push_back(
        {childHolder->GetInstanceID(), "Bump", true, Value::Int(5)});

    GameObject* copy = Instantiate(root, Vector3{10, 0, 0}, Quaternion::identity());
    EXPECT_EQ(copy->name, "Root(Clone)");
    auto* copyHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copyHolder, nullptr);
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copyChild->name, "Child");
    // The child's local (0, 1, 0) under a root placed at (10, 0, 0) without rotation gives (10, 1,
    // 0).
    EXPECT_EQ(copyChild->transform()->position(), (Vector3{10, 1, 0}));
    EXPECT_EQ(copyHolder->inside.get(), copyChild);
    EXPECT_EQ(copyHolder->outside.get(), outsider);
    EXPECT_EQ(copyHolder->peer.get(), copyChild->GetComponent<Holder>());
    ASSERT_EQ(copyHolder->list.size(), 3u);
    EXPECT_EQ(copyHolder->list[0].get(), copyChild);
    EXPECT_EQ(copyHolder->list[1].get(), outsider);
    EXPECT_EQ(copyHolder->list[2].get(), nullptr);
    EXPECT_EQ(copyHolder->value, 7);

    copyHolder->onPress.Invoke();
    EXPECT_EQ(copyChild->GetComponent<Holder>()->value, 5);
    EXPECT_EQ(childHolder->value, 0);
    World::Get().Reset();
}

}  // namespace
}  // namespace quill::test
