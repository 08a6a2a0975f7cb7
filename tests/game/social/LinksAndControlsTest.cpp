// Clickable links, the social buttons, the kit's social singleton and the settings-panel controls.
#include <ostream>

#include "SocialTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "game/social/AudioController.h"
#include "game/social/HapticController.h"
#include "game/social/LinkTMP.h"
#include "game/social/SocialButton.h"
#include "game/social/UrlButton.h"
#include "game/social/VornixSocial.h"
#include "kit/analytics/VornixFB.h"
#include "packages/textlinks/TextLinks.h"

namespace quill::test {
namespace {

using json = nlohmann::json;

// A label with three links, the second with an empty id, and a click helper that calls the handler
// directly. The helpers are public because the row functions reach them through a LinksTest
// reference, which protected access would not allow from a test class derived from it.
class LinksTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        GameObject* label = GameObject::Create("Credits");
        links = label->AddComponent<TextLinks>();
        links->text =
            R"(Made by <link="quill.example/studio">our studio</link> and )"
            R"(<link="">nobody</link>, see <link="docs.example/a/b?c=1">the docs</link>.)";
        // Position and size are fixed so that the click at x 5000 is sure to miss a label 2000
        // wide.
        links->fontSize = 20;
        links->position = {0, 0};
        links->size = {2000, 100};
        link = label->AddComponent<LinkTMP>();
        link->textMessage = links;
    }

public:
    // The middle of the first character of link `k`.
    Vector2 OnLink(size_t k) const {
        // The link's first value is a character index into the laid-out text, which the layout
        // turns into a rectangle. For link 0 that is the "o" of "our studio".
        const auto& layout = links->layout();
        return layout.CharacterRect(layout.links()[k].first).center();
    }
    void Click(Vector2 at) const {
        PointerEventData e;
        e.position = at;
        e.pressPosition = at;
        link->OnPointerClick(e);
    }

    TextLinks* links = nullptr;
    LinkTMP* link = nullptr;
};

// Clicks five places on or near the label. A link with an empty id must behave like plain text: no
// page and no log line.
TEST_F(LinksTest, AClickOnALinkOpensItsIdAfterThePlainHttpScheme) {
    const struct {
        const char* where;
        std::function<Vector2(const LinksTest&)> at;
        std::string opens;  // "" when nothing opens
    } rows[] = {
        {"host and path", [](const LinksTest& t) { return t.OnLink(0); },
         "http://quill.example/studio"},
        {"empty id", [](const LinksTest& t) { return t.OnLink(1); }, ""},
        {"path and query", [](const LinksTest& t) { return t.OnLink(2); },
         "http://docs.example/a/b?c=1"},
        {"plain text",
         [](const LinksTest& t) { return t.links->layout().CharacterRect(0).center(); }, ""},
        {"outside the label",
         [](const LinksTest&) {
             return Vector2{5000, -50};
         },
         ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.where);
        // Journal and logs start empty for every row, so the counts below belong to a single
        // click.
        Services::Reset();
        logs.clear();
        Click(r.at(*this));
        EXPECT_EQ(OpenedAny(), r.opens.empty() ? 0u : 1u);
        if (r.opens.empty()) {
            EXPECT_EQ(LogsStartingWith("Open link "), 0u);
            continue;
        }
        EXPECT_EQ(Opened(r.opens), 1u);
        EXPECT_EQ(LogCount("Open link " + r.opens.substr(7)), 1u);
    }
}

// ---- social buttons ----

TEST_F(SocialTest, EachSocialPressOpensTheProfileAndRecordsTheEventTwice) {
    // The expected addresses are read from VornixFB, so a changed profile address needs no change
    // here.
    auto* button = GameObject::Create("Social")->AddComponent<SocialButton>();
    const struct {
        std::function<void()> press;
        std::string event;
        std::string opens;
    } rows[] = {{[&] { button->LinkInsta(); }, "InstagramButton", VornixFB::InstagramAddress()},
                {[&] { button->LinkTwitter(); }, "TwitterButton", VornixFB::TwitterAddress()}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.event);
        // Without this the second row would also count the page opened by the first.
        Journal::Clear();
        r.press();
        EXPECT_EQ(OpenedAny(), 1u);
        EXPECT_EQ(Opened(r.opens), 1u);
        // Two identical entries per press are the expected behaviour, so merging them into one
        // fails here.
        EXPECT_EQ(
            Journal::Count({{"service", "tracking"}, {"evt", "ga_design"}, {"value", r.event}}),
            2u);
    }
}

// Checks the order as well as the content: the event has to be recorded before the browser opens.
TEST_F(SocialTest, UrlButtonRecordsAnEmptyDesignEventThenOpensItsPage) {
    auto* button = GameObject::Create("Privacy")->AddComponent<UrlButton>();
    button->url = "https://quill.example/privacy";
    button->OpenURL();
    const auto entries = Journal::Entries();
    // The event first (GameAnalytics, not started here, drops it unjournaled), then the page.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(Journal::Matches(entries[0],
                                 {{"service", "tracking"}, {"evt", "ga_design"}, {"value", ""}}));
    EXPECT_TRUE(Journal::Matches(
        entries[1], {{"service", "browser"}, {"url", "https://quill.example/privacy"}}));
}

TEST_F(SocialTest, VibrationSwitchFlipsAndStartsOnInEveryPanel) {
    auto* first = GameObject::Create("Settings")->AddComponent<HapticController>();
    // The first toggle giving false shows that the switch starts on. The odd number of toggles
    // leaves the first panel off, so the check on the second panel shows that it does not take
    // over that state.
    const bool after[] = {false, true, false};
    for (bool expected : after) {
        first->ToggleVibrations();
        EXPECT_EQ(first->IsEnable(), expected);
    }
    auto* second = GameObject::Create("Settings2")->AddComponent<HapticController>();
    EXPECT_TRUE(second->IsEnable());
}

TEST_F(SocialTest, SoundButtonTogglesTheGlobalPause) {
    auto* sound = GameObject::Create("Settings")->AddComponent<AudioController>();
    // The pause flag is static and shared by all tests, so it gets a known value here and is put
    // back to false at the end.
    AudioListener::pause = false;
    const bool after[] = {true, false, true, false};
    for (bool expected : after) {
        sound->ToggleAudio();
        EXPECT_EQ(AudioListener::pause, expected);
    }
    AudioListener::pause = false;
}

TEST_F(SocialTest, OnlyTheFirstSocialSingletonLivesAndSurvivesSceneLoads) {
    // The instance is static too; one left by an earlier test would make the first component here
    // count as the duplicate.
    VornixSocial::_instance = nullptr;
    auto* first = GameObject::Create("VornixSocial")->AddComponent<VornixSocial>();
    GameObject* secondObject = GameObject::Create("VornixSocial2");
    secondObject->AddComponent<VornixSocial>();
    // One frame gives the removal of the duplicate time to take effect. Only its component is
    // looked up afterwards, on an object that is still there to ask.
    Frames(1);
    EXPECT_EQ(VornixSocial::_instance.get(), first);
    EXPECT_EQ(secondObject->GetComponent<VornixSocial>(), nullptr);
    EXPECT_EQ(first->gameObject()->sceneHandle(), World::kPersistentScene);
    // Resetting the world destroys the object. The static handle must then read as null although
    // this test has not cleared it.
    World::Get().Reset();
    EXPECT_EQ(VornixSocial::_instance.get(), nullptr);
    auto* next = GameObject::Create("VornixSocial")->AddComponent<VornixSocial>();
    EXPECT_EQ(VornixSocial::_instance.get(), next) << "a gone instance does not block a new one";
}

}  // namespace
}  // namespace quill::test
