/*
 * Drives ApplicationState through background, window focus, cover and quit changes and compares
 * the exact sequence of handler calls they cause. The test components append a line per call to
 * one list shared by the whole test program, so a test sees the order across components. The
 * fixture resets the World around each test and empties the list before it. Within a test, Take
 * hands over what was heard since the last Take, so an expectation covers just the steps before
 * it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/ApplicationState.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"

namespace quill::test {
namespace {

// The static sits inside the function, so it is built on first use. Returning a reference lets the
// handlers and Take work on the same list.
std::vector<std::string>& heard() {
    static std::vector<std::string> h;
    return h;
}

// Asks for all three calls and writes what it hears as "<label>.<call>(<arg>)".
class Listener : public Behaviour {
public:
    std::string label;
    // When set, a handler throws after it has written its line, so a failing call still shows up
    // in the list.
    bool throws = false;
    void OnApplicationFocus(bool focus) { Hear("Focus", focus); }
    void OnApplicationPause(bool pause) { Hear("Pause", pause); }
    void OnApplicationQuit() {
        heard().push_back(label + ".Quit");
        if (throws) throw std::runtime_error("quit handler failed");
    }

private:
    void Hear(const char* what, bool on) {
        heard().push_back(label + "." + what + "(" + (on ? "true" : "false") + ")");
        if (throws) throw std::runtime_error("handler failed");
    }
};

// Asks only for the focus.
class FocusOnly : public Behaviour {
public:
    void OnApplicationFocus(bool focus) {
        heard().push_back(std::string("focusOnly.") + (focus ? "in" : "out"));
    }
};

Registration<Listener, Behaviour> listenerType("AppStateListener", [](auto& t) {
    t.Method("OnApplicationFocus", &Listener::OnApplicationFocus);
    t.Method("OnApplicationPause", &Listener::OnApplicationPause);
    t.Method("OnApplicationQuit", &Listener::OnApplicationQuit);
});
// Pause and quit are left out on purpose: the background test expects no line from this type when
// the pause changes.
Registration<FocusOnly, Behaviour> focusOnlyType("AppStateFocusOnly", [](auto& t) {
    t.Method("OnApplicationFocus", &FocusOnly::OnApplicationFocus);
});

class ApplicationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        heard().clear();
    }
    void TearDown() override { World::Get().Reset(); }

    Listener* Make(const std::string& label, bool persistent = false) {
        auto* go = GameObject::Create(label);
        auto* l = go->AddComponent<Listener>();
        l->label = label;
        if (persistent) World::Get().DontDestroyOnLoad(go);
        return l;
    }
    // Swaps in an empty list and returns the old one, so a second Take with no calls in between is
    // empty.
    std::vector<std::string> Take() { return std::exchange(heard(), {}); }
};

// "off" and "hidden" appear in no expected list: a disabled component and one on an inactive
// object must not be called. "kept" is created first but expected last, so the order cannot simply
// be that of creation.
TEST_F(ApplicationStateTest, BackgroundAndFocusReachEveryComponentThatAsksInOrder) {
    Make("kept", true);
    Make("scene");
    Make("off")->SetEnabled(false);
    Make("hidden")->gameObject()->SetActive(false);
    GameObject::Create("plain")->AddComponent<FocusOnly>();
    using V = std::vector<std::string>;

    // Minimised: focus goes first, then pause; the active scene before the surviving objects.
    ApplicationState::SetInBackground(true);
    EXPECT_EQ(Take(), (V{"scene.Focus(false)", "focusOnly.out", "kept.Focus(false)",
                         "scene.Pause(true)", "kept.Pause(true)"}));
    EXPECT_FALSE(ApplicationState::hasFocus());
    EXPECT_TRUE(ApplicationState::isPaused());
    ApplicationState::SetInBackground(true);  // already there: nothing new
    EXPECT_TRUE(Take().empty());

    // Restored: pause ends first, then the focus comes back.
    ApplicationState::SetInBackground(false);
    EXPECT_EQ(Take(), (V{"scene.Pause(false)", "kept.Pause(false)", "scene.Focus(true)",
                         "focusOnly.in", "kept.Focus(true)"}));

    // The window losing the focus is no pause; regaining it while still covered is no focus.
    ApplicationState::SetWindowFocus(false);
    ApplicationState::SetCovered(true);
    ApplicationState::SetWindowFocus(true);
    // Three steps, one round of calls: the first takes the focus away, covering finds it already
    // gone, and the window's return changes nothing while the cover is on.
    EXPECT_EQ(Take(), (V{"scene.Focus(false)", "focusOnly.out", "kept.Focus(false)"}));
    ApplicationState::SetCovered(false);
    EXPECT_EQ(Take(), (V{"scene.Focus(true)", "focusOnly.in", "kept.Focus(true)"}));
    EXPECT_TRUE(ApplicationState::hasFocus());
    EXPECT_FALSE(ApplicationState::isPaused());
}

TEST_F(ApplicationStateTest, QuitIsDeliveredOnceAndAThrowingHandlerStopsNoOne) {
    // "first" must be asked before "second" here, or its exception would have nobody left to stop.
    Make("first")->throws = true;
    Make("second", true);
    ApplicationState::Quit();
    ApplicationState::Quit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Quit", "second.Quit"}));
    EXPECT_TRUE(ApplicationState::hasQuit());

    // A fresh world is a fresh run: focused and able to quit again.
    World::Get().Reset();
    // The reset has to clear the quit state, or the Quit below would count as a repeat and "again"
    // would hear nothing.
    EXPECT_FALSE(ApplicationState::hasQuit());
    EXPECT_TRUE(ApplicationState::hasFocus());
    Make("again");
    ApplicationState::Quit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"again.Quit"}));
}

TEST_F(ApplicationStateTest, CoversNestAndDestroyedComponentsAreNotAsked) {
    Make("a");
    Listener* b = Make("b");
    ApplicationState::SetCovered(true);
    ApplicationState::SetCovered(true);  // a second view over the first
    ApplicationState::SetCovered(false);
    // Two covers less one leave one, so the focus is lost once and has not come back yet.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Focus(false)", "b.Focus(false)"}));
    World::Get().DestroyImmediate(b->gameObject());
    // This removes the last cover. "b" heard the focus go but was destroyed before it returned, so
    // only "a" is told.
    ApplicationState::SetCovered(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Focus(true)"}));
}

}  // namespace
}  // namespace quill::test
