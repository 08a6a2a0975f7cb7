// A scene's button calls a service that came from an earlier scene: the call names the type and
// finds the live component when it runs.
#include <gtest/gtest.h>

#include "Probe.h"
#include "TempContent.h"
#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace quill::test {
namespace {

// The call names a component type and a method but no target object, so nothing in this scene has
// to provide the service. The names Canvas and Back form the path by which BackButton finds the
// button.
const char* kMenu = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [{"name": "Back", "components": [{"type": "RectTransform"},
        {"type": "Button", "fields": {"onClick": [{"service": "Probe", "method": "Ping"}]}}]}]}]})";

class ServiceCall : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    // Looks the button up afresh in the scene now loaded and gives null when the path is not
    // found, so callers check the result before pressing.
    static Button* BackButton() {
        GameObject* go = GameObject::Find("Canvas/Back");
        return go ? go->GetComponent<Button>() : nullptr;
    }
};

TEST_F(ServiceCall, ReachesTheServiceKeptFromTheFirstScene) {
    TempContent content;
    content.Write("scenes/First.json",
                  R"({"objects": [{"name": "Audio", "components": [{"type": "Probe"}]}]})");
    content.Write("scenes/Menu.json", kMenu);
    SceneManager::LoadSceneNow("First");
    GameObject* audio = GameObject::Find("Audio");
    ASSERT_NE(audio, nullptr);
    // Without this, loading Menu would remove the object along with the scene it came from, and
    // the call would find no Probe.
    DontDestroyOnLoad(audio);
    SceneManager::LoadSceneNow("Menu");

    Button* back = BackButton();
    ASSERT_NE(back, nullptr);
    back->Press();
    back->Press();
    // Two presses give two pings, so the call still works after its first use.
    EXPECT_EQ(audio->GetComponent<Probe>()->pings, 2);
}

TEST_F(ServiceCall, WithoutTheServiceWarnsAndDoesNothing) {
    TempContent content;
    content.Write("scenes/Menu.json", kMenu);
    SceneManager::LoadSceneNow("Menu");
    std::vector<std::string> warnings;
    int cap = Debug::AddCapture([&](LogLevel l, const std::string& m) {
        // Other levels are ignored, so unrelated messages cannot upset the count of exactly one
        // warning for the one press.
        if (l == LogLevel::Warning) warnings.push_back(m);
    });
    ASSERT_NE(BackButton(), nullptr);
    BackButton()->Press();
    Debug::RemoveCapture(cap);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "no Probe for the call \"Ping\"");
}

TEST_F(ServiceCall, AnActiveServiceIsPreferredToAnInactiveOne) {
    TempContent content;
    // Splices two objects in right after the opening of the list, 13 characters into the text. The
    // inactive one comes first, so a search that simply took the first Probe would ping the wrong
    // object.
    content.Write("scenes/Menu.json",
                  std::string(kMenu).insert(std::string(R"({"objects": [)").size(),
                                            R"({"name": "Off", "active": false,
         "components": [{"type": "Probe"}]}, {"name": "On", "components": [{"type": "Probe"}]},)"));
    SceneManager::LoadSceneNow("Menu");
    ASSERT_NE(BackButton(), nullptr);
    BackButton()->Press();
    GameObject* on = GameObject::Find("On");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->GetComponent<Probe>()->pings, 1);
}

// The call is a JSON object placed as the sole entry of onClick, and the message is a part of the
// error text that loading must give.
struct BadServiceCall {
    const char* name;
    const char* call;
    const char* message;
};
void PrintTo(const BadServiceCall& c, std::ostream* os) {
    *os << c.name;
}

// Each entry breaks one rule of a service call: a known type, a method that type has, no argument
// for a method that takes none, and no target beside a service.
const BadServiceCall kBadServiceCalls[] = {
    {"UnknownType", R"({"service": "Nope", "method": "Ping"})", "unknown component type \"Nope\""},
    {"UnknownMethod", R"({"service": "Probe", "method": "Pong"})", "Probe has no method \"Pong\""},
    {"ArgumentForNone", R"({"service": "Probe", "method": "Ping", "arg": 1})",
     "method \"Ping\" takes no argument"},
    {"TargetToo", R"({"service": "Probe", "target": "Canvas", "method": "Ping"})",
     "unknown key \"target\" in a service call"},
};

class BadServiceCalls : public ::testing::TestWithParam<BadServiceCall> {};

TEST_P(BadServiceCalls, AreContentErrorsNamingTheField) {
    World::Get().Reset();
    TempContent content;
    content.Write(
        "scenes/Bad.json",
        std::string(R"({"objects": [{"name": "B", "components": [{"type": "RectTransform"},
        {"type": "Button", "fields": {"onClick": [)") +
            GetParam().call + "]}}]}]}");
    try {
        // The button is never pressed: a broken call has to be refused while the scene loads.
        SceneManager::LoadSceneNow("Bad");
        FAIL() << "loaded a broken call";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
        // The error must also say where the call stands. The list has one entry, hence index 0.
        EXPECT_NE(what.find("onClick[0]"), std::string::npos) << what;
    }
    World::Get().Reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadServiceCalls, ::testing::ValuesIn(kBadServiceCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
