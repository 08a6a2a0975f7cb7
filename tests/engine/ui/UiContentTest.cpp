/*
 * Builds UI from JSON the way a scene does and checks that fields, references and event bindings
 * arrive in the components. Load parses the text, lets ContentLoader build the objects and commits
 * them to the active scene. The tests then read fields by name through reflection, press controls
 * and look in the UiProbe log for the calls. Copies of loaded objects and the error for a bad
 * field value are covered too.
 */
#include <nlohmann/json.hpp>

#include "UiProbe.h"
#include "UiTestScene.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace quill::test {
namespace {

// Panel is stretched over the whole canvas with no margin, so its children are laid out on the
// full 1280x720. The button's binding passes a fixed "Next", while the toggle's binding gives no
// arg and so reports the new value. The toggle's graphic names its child Check by path, and that
// child comes later in the text.
const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "fields": {"sortingOrder": 2, "referenceResolution": [1280, 720]}},
      {"type": "UiProbe"}],
   "children": [
     {"name": "Panel", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}},
         {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
         {"type": "Image", "fields": {"color": "#336699", "type": "Filled",
                                      "fillMethod": "Horizontal", "fillAmount": 0.75}}],
      "children": [
        {"name": "Earning", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [0, 300],
                                                 "sizeDelta": [200, 40]}},
            {"type": "Text", "fields": {"text": "$100", "alignment": "MiddleCenter",
                                        "color": "#FFEB04"}}]},
        {"name": "Next", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [160, 60]}},
            {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [
                {"target": "Canvas", "component": "UiProbe", "method": "Record", "arg": "Next"}]}}]},
        {"name": "Sound", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100]}},
            {"type": "Image"},
            {"type": "Toggle", "fields": {"isOn": false, "graphic": "Canvas/Panel/Sound/Check",
                                          "onValueChanged": [
                {"target": "Canvas", "component": "UiProbe", "method": "Flag"}]}}],
         "children": [{"name": "Check", "components": [{"type": "RectTransform"},
                                                      {"type": "Image"}]}]}]}]}]})";

GameObject* Load(const char* json) {
    // The path serves as the name of the content, which BadUiContentNamesTheField looks for in the
    // error; the JSON itself comes from the argument.
    auto roots = ContentLoader::Build("scenes/Menu.json", nlohmann::json::parse(json));
    for (GameObject* r : roots) World::Get().Commit(r, World::Get().activeScene());
    // Returns the first root; at() throws if the content held no objects.
    return roots.at(0);
}

Value Read(Component* c, const std::string& field) {
    const FieldInfo* f = c->type()->FindField(field);
    // Throws with the field's name, so a misspelt or missing field fails the test instead of
    // leading to a null pointer.
    if (!f) throw std::runtime_error("no field " + field);
    return f->get(c);
}

TEST_F(UiTestScene, ContentBuildsTheUiWithItsFieldNames) {
    GameObject* canvas = Load(kMenu);
    // Reading the toggle's value from content called nobody.
    EXPECT_TRUE(UiProbe::log().empty());
    Transform* panel = canvas->transform()->Find("Panel");
    auto* image = panel->gameObject()->GetComponent<Image>();
    EXPECT_EQ(Read(image, "fillAmount").f, 0.75);
    // Not in the JSON: enabled is a field of the component that starts out true.
    EXPECT_EQ(Read(image, "enabled").b, true);
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(Read(panel->gameObject()->GetComponent<CanvasGroup>(), "alpha").f, 0.5);

    auto* text = panel->Find("Earning")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(Read(text, "text").s, "$100");
    EXPECT_EQ(Read(text, "color").AsColor(), Color::yellow());
    auto* rt = text->GetComponent<RectTransform>();
    EXPECT_EQ(Read(rt, "anchoredPosition").AsVector2(), (Vector2{0, 300}));
    // Centred 300 above the middle and 200x40, so it starts at (640 - 100, 360 + 300 - 20) =
    // (540,640).
    Rect r = rt->GetWorldRect();
    EXPECT_NEAR(r.x, 540, 1e-3);
    EXPECT_NEAR(r.y, 640, 1e-3);

    auto* next = panel->Find("Next")->gameObject()->GetComponent<Button>();
    EXPECT_EQ(Read(next, "interactable").b, true);
    // Goes through the method's name rather than a direct call, so this also needs Press to be
    // registered.
    next->CallMethod("Press");
    auto* sound = panel->Find("Sound")->gameObject()->GetComponent<Toggle>();
    EXPECT_EQ(Read(sound, "isOn").b, false);
    // A reference to a Graphic field accepts the Image that is there.
    EXPECT_EQ(sound->graphic.get(),
              panel->Find("Sound/Check")->gameObject()->GetComponent<Image>());
    // Flips isOn from false to true, hence Flag:true in the log.
    sound->CallMethod("Press");
    EXPECT_EQ(UiProbe::log(), (std::vector<std::string>{"Record:Next", "Flag:true"}));
    // Writing through reflection is what a scenario's "set" does.
    sound->type()->FindField("isOn")->set(sound, Value::Bool(false));
    EXPECT_EQ(UiProbe::log().back(), "Flag:false");
}

TEST_F(UiTestScene, CopiesKeepTheLayoutAndTheirOwnBindings) {
    GameObject* canvas = Load(kMenu);
    GameObject* next = canvas->transform()->Find("Panel/Next")->gameObject();
    // Goes under the same parent, so the same anchors and offset must give the same place: 160x60
    // centred on (640,360) starts at (560,330).
    GameObject* copy = Instantiate(next, next->transform()->parent());
    auto* rt = copy->GetComponent<RectTransform>();
    EXPECT_EQ(rt->sizeDelta(), (Vector2{160, 60}));
    Rect r = rt->GetWorldRect();
    EXPECT_NEAR(r.x, 560, 1e-3);
    EXPECT_NEAR(r.y, 330, 1e-3);
    copy->GetComponent<Button>()->Press();
    // A single entry shows that the copy calls the probe on the canvas, and that pressing it does
    // not also fire the original's binding.
    EXPECT_EQ(UiProbe::log(), (std::vector<std::string>{"Record:Next"}));
}

TEST_F(UiTestScene, BadUiContentNamesTheField) {
    const char* bad = R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Image", "fields": {"fillMethod": "Diagonal"}}]}]})";
    try {
        Load(bad);
        // Reached only if nothing was thrown; it records a failure and returns. An exception of
        // another type is not caught here and fails the test as well.
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        std::string m = e.what();
        // The message has to give the file, the field and the bad value, so that the author of the
        // content can find the mistake.
        EXPECT_NE(m.find("scenes/Menu.json"), std::string::npos) << m;
        EXPECT_NE(m.find("fillMethod"), std::string::npos) << m;
        EXPECT_NE(m.find("Diagonal"), std::string::npos) << m;
    }
}

}  // namespace
}  // namespace quill::test
