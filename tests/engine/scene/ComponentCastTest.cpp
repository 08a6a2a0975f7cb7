// GetComponent by type: the per-type cast memory gives what dynamic_cast gives, for registered
// types, their bases, unregistered types and a second base at an offset.
#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace quill::test {
namespace {

class CastBase : public Behaviour {
public:
    int base = 1;
};
class CastDerived : public CastBase {
public:
    int derived = 2;
};
// Not a component: a second base, so the component's Speaker part sits at an offset.
struct Speaker {
    virtual ~Speaker() = default;
    virtual int Say() const { return 7; }
    int loudness = 3;
};
class CastSpeaking : public Behaviour, public Speaker {};
class CastUnregistered : public CastBase {};

Registration<CastBase, Behaviour> castBaseType("CastBase", [](auto&) {});
Registration<CastDerived, CastBase> castDerivedType("CastDerived", [](auto&) {});
Registration<CastSpeaking, Behaviour> castSpeakingType("CastSpeaking", [](auto&) {});

TEST(ComponentCast, LookUpsByTypeAgreeWithDynamicCast) {
    World::Get().Reset();
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* c = GameObject::Create("C");
    CastDerived* derived = a->AddComponent<CastDerived>();
    CastSpeaking* speaking = b->AddComponent<CastSpeaking>();
    CastBase* plain = c->AddComponent<CastBase>();
    CastUnregistered* unregistered = c->AddComponent<CastUnregistered>();
    EXPECT_EQ(unregistered->typeIndex(), -1);
    EXPECT_GE(derived->typeIndex(), 0);

    // Twice each: the first asks dynamic_cast, the second the memory.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetComponent<CastDerived>(), derived);
        EXPECT_EQ(a->GetComponent<CastBase>(), derived);
        EXPECT_EQ(a->GetComponent<Behaviour>(), derived);
        EXPECT_EQ(a->GetComponent<CastSpeaking>(), nullptr);
        EXPECT_EQ(b->GetComponent<CastBase>(), nullptr);
        Speaker* speaker = b->GetComponent<Speaker>();
        ASSERT_EQ(speaker, dynamic_cast<Speaker*>(speaking));
        EXPECT_NE(static_cast<void*>(speaker), static_cast<void*>(speaking));
        EXPECT_EQ(speaker->Say(), 7);
        EXPECT_EQ(speaker->loudness, 3);
        EXPECT_EQ(c->GetComponent<CastBase>(), plain);
        EXPECT_EQ(c->GetComponent<CastDerived>(), nullptr);
        EXPECT_EQ(c->GetComponent<CastUnregistered>(), unregistered);
        EXPECT_EQ(c->GetComponents<CastBase>(), (std::vector<CastBase*>{plain, unregistered}));
        EXPECT_EQ(c->GetComponent<Transform>(), c->transform());
    }
    // Another object of a type already seen takes the same path.
    auto* d = GameObject::Create("D");
    CastSpeaking* second = d->AddComponent<CastSpeaking>();
    EXPECT_EQ(d->GetComponent<Speaker>(), dynamic_cast<Speaker*>(second));
    World::Get().Reset();
}

}  // namespace
}  // namespace quill::test
