// A type's whole field list (bases first) is kept between calls; it must follow a member added
// along the chain later and never point into another TypeInfo's fields after a copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace quill::test {
namespace {

class ListedBase : public Behaviour {
public:
    int a = 1;
    int b = 2;
};
class ListedDerived : public ListedBase {
public:
    float c = 3;
};

Registration<ListedBase, Behaviour> listedBaseType("ListedBase", [](auto& t) {
    t.Field("a", &ListedBase::a);
    t.Field("b", &ListedBase::b);
});
Registration<ListedDerived, ListedBase> listedDerivedType("ListedDerived",
                                                          [](auto& t) { t.Field("c", &ListedDerived::c); });

std::vector<std::string> Names(const TypeInfo& t) {
    std::vector<std::string> out;
    for (const FieldInfo* f : t.AllFields()) out.push_back(f->name);
    return out;
}

TEST(FieldList, KeptListFollowsTheChainAndCopies) {
    TypeInfo* derived = TypeRegistry::Find("ListedDerived");
    TypeInfo* base = TypeRegistry::Find("ListedBase");
    ASSERT_TRUE(derived && base);
    const auto before = Names(*derived);
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(before.end() - 3, before.end()),
              (std::vector<std::string>{"a", "b", "c"}));
    // Asked again: the same list, element for element.
    EXPECT_EQ(&derived->AllFields(), &derived->AllFields());
    EXPECT_EQ(Names(*derived), before);

    // A copy lists its own fields, not the original's.
    TypeInfo copy = *derived;
    for (const FieldInfo* f : copy.AllFields()) {
        const bool own = f >= copy.fields.data() && f < copy.fields.data() + copy.fields.size();
        const bool original =
            f >= derived->fields.data() && f < derived->fields.data() + derived->fields.size();
        EXPECT_FALSE(original) << f->name;
        if (f->name == "c") {
            EXPECT_TRUE(own);
        }
    }

    // A member added to the base later shows in the derived type's list.
    FieldInfo extra = base->fields.front();
    extra.name = "late";
    base->fields.push_back(extra);
    const auto after = Names(*derived);
    base->fields.pop_back();
    EXPECT_EQ(std::vector<std::string>(after.end() - 4, after.end()),
              (std::vector<std::string>{"a", "b", "late", "c"}));
    EXPECT_EQ(Names(*derived), before);
}

}  // namespace
}  // namespace quill::test
