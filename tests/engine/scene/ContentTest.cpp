/*
 * Loads small scene files written by the tests and checks both outcomes. Broken files, held in a
 * table and run through one parameterised test, must raise a ContentError with the expected text
 * and leave the object count unchanged. A good scene, which also draws on a template file, is read
 * back through object look-ups and component fields.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TempContent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace quill::test {
namespace {

// The json text is written to the scene file unchanged, so a case may break the syntax itself.
struct BadContent {
    const char* name;
    const char* json;
    const char* message;  // a fragment the error must contain
};
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.name;
}

const BadContent kBad[] = {
    {"NotJson", R"({"objects": [)", "scenes/Bad.json: not valid JSON"},
    {"NumberTooLarge", "{\"objects\": [\n{\"name\": \"Root\", \"layer\": 1e400}]}",
     "scenes/Bad.json: not valid JSON: line 2, column 27: number overflow parsing '1e400'"},
    {"UnknownType", R"({"objects": [{"name": "Root", "components": [{"type": "Nope"}]}]})",
     "scenes/Bad.json: object 'Root', component Nope: unknown component type"},
    {"UnknownField",
     R"({"objects": [{"name": "Root", "children": [{"name": "Kid",
         "components": [{"type": "Probe", "fields": {"lable": "x"}}]}]}]})",
     "object 'Root/Kid', component Probe, field 'lable': unknown field"},
    {"WrongValueType",
     R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "fields": {"label": 3}}]}]})",
     "object 'Root', component Probe, field 'label': expected text, got integer"},
    {"UnknownObjectKey", R"({"objects": [{"name": "Root", "colour": 1}]})",
     "object 'Root': unknown key \"colour\""},
    {"MissingName", R"({"objects": [{"tag": "x"}]})", "\"name\" must be text"},
    {"BadLayer", R"({"objects": [{"name": "Root", "layer": 40}]})", "object 'Root': \"layer\""},
    {"MissingTemplate", R"({"objects": [{"name": "T", "template": "Nowhere/Thing"}]})",
     "object 'T': no template \"Nowhere/Thing\""},
    {"TemplateOutsideContent", R"({"objects": [{"name": "T", "template": "../../etc/passwd"}]})",
     "no template \"../../etc/passwd\""},
};

class ContentErrors : public ::testing::TestWithParam<BadContent> {};

TEST_P(ContentErrors, NameFileObjectAndFieldAndLeaveNothingBehind) {
    // Needed here as well as at the end: FAIL returns from the test at once and skips the later
    // reset.
    World::Get().Reset();
    TempContent content;
    content.Write("scenes/Bad.json", GetParam().json);
    size_t before = World::Get().objectCount();
    try {
        SceneManager::LoadSceneNow("Bad");
        FAIL() << "loaded a broken scene";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // Compared with the count before the load rather than with zero, so the test does not depend
    // on what a reset World holds.
    EXPECT_EQ(World::Get().objectCount(), before);
    World::Get().Reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentErrors, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Content, FieldsReferencesEventsAndTemplatesAreRead) {
    World::Get().Reset();
    TempContent content;
    content.Write("resources/Props/Cone.json", R"({"objects": [{"name": "Cone", "tag": "Prop",
        "components": [{"type": "Probe", "fields": {"label": "cone"}}],
        "children": [{"name": "Tip", "position": [0, 2, 0]}]}]})");
    // The scene names the template "Props/Cone", without the resources folder and the .json
    // ending. "Cone A" gives its own name and position and takes tag, component and child from the
    // template.
    content.Write("scenes/Good.json", R"({"objects": [
        {"name": "Root", "layer": 5, "position": [1, 0, 0], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "enabled": false, "fields": {"label": "root", "pings": 2}}],
         "children": [{"name": "Off", "active": false}]},
        {"name": "Cone A", "template": "Props/Cone", "position": [5, 0, 0]}]})");
    SceneManager::LoadSceneNow("Good");
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer, 5);
    EXPECT_NEAR(root->transform()->eulerAngles().y, 90, 1e-3);
    auto* probe = root->GetComponent<Probe>();
    EXPECT_EQ(probe->label, "root");
    EXPECT_EQ(probe->pings, 2);
    EXPECT_FALSE(probe->enabled());
    // The object exists but is inactive: GameObject::Find passes over it, while the parent's
    // transform still finds it in the next check.
    EXPECT_EQ(GameObject::Find("Root/Off"), nullptr);
    EXPECT_NE(root->transform()->Find("Off"), nullptr);
    GameObject* cone = GameObject::Find("Cone A");
    // Stops the test here if the look-up failed, since the lines below use the pointer.
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->tag, "Prop");
    EXPECT_EQ(cone->GetComponent<Probe>()->label, "cone");
    // The scene places the cone at (5, 0, 0) and the template puts Tip at (0, 2, 0) relative to
    // it, which gives (5, 2, 0) in the world.
    EXPECT_EQ(cone->transform()->Find("Tip")->position(), (Vector3{5, 2, 0}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
    World::Get().Reset();
}

}  // namespace
}  // namespace quill::test
