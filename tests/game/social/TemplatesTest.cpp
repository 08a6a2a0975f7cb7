// The shipped templates wired as the components expect: pressing their buttons works the flows.
#include "SocialTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/scene/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/social/AudioController.h"
#include "game/social/HapticController.h"
#include "game/social/LinkTMP.h"
#include "packages/textlinks/TextLinks.h"

namespace quill::test {
namespace {

// Works on the shipped templates themselves: a test places one by path, runs frames, presses its
// buttons and then reads panels, prefs and opened addresses. A renamed child or a lost button link
// in a template therefore shows up here.
class TemplatesTest : public SocialTest {
protected:
    // The loaded resources and the pause flag are static and outlive the fixture, so a test that
    // switched the sound off would leave it off for the next one. The base class is torn down
    // last.
    void TearDown() override {
        Resources::Clear();
        AudioListener::pause = false;
        SocialTest::TearDown();
    }
    // A missing template is a non-fatal failure and gives null, so a caller that goes on to use
    // the result asserts on it first.
    static GameObject* Place(const std::string& path) {
        GameObject* t = Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? World::Get().Instantiate(t) : nullptr;
    }
    // The path is relative to `root`, which must not be null. A missing child fails the test by
    // its path and gives null.
    static GameObject* At(GameObject* root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // Calls the button's own Press, so no pointer position or hit test takes part. The ASSERT
    // leaves only this helper, and the calling test runs on after it. The object at `path` must
    // carry a Button.
    static void Press(GameObject* root, const std::string& path) {
        GameObject* go = At(root, path);
        ASSERT_NE(go, nullptr);
        go->GetComponent<Button>()->Press();
    }
};

TEST_F(TemplatesTest, RatingPromptOpensOnItsDueStartAndFourStarsGoToTheStore) {
    // Placing the prompt and running a frame counts as one start: 4 becomes 5, which reaches the
    // interval of 5, so the panel opens.
    PlayerPrefs::SetInt("gameOpenCounter", 4);
    GameObject* prompt = Place("Social/RatingPrompt");
    ASSERT_NE(prompt, nullptr);
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("gameOpenCounter"), 5);
    GameObject* main = At(prompt, "MainPanel");
    ASSERT_TRUE(main->activeSelf()) << "the shipped interval is 5 starts";
    // Accept cannot be used until a star has been chosen.
    EXPECT_FALSE(At(prompt, "MainPanel/Accept")->GetComponent<Button>()->interactable());
    // Choosing star 4 fills the stars up to it and leaves star 5 empty. With four stars Accept
    // then opens the store page, whereas two stars lead to the feedback form in the next test.
    Press(prompt, "MainPanel/Stars/Star4");
    EXPECT_TRUE(At(prompt, "MainPanel/Stars/Star4/Fill")->activeSelf());
    EXPECT_FALSE(At(prompt, "MainPanel/Stars/Star5/Fill")->activeSelf());
    Press(prompt, "MainPanel/Accept");
    EXPECT_EQ(Opened("market://details?id=" + Application::identifier), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("isAppRated"), 1);
    EXPECT_FALSE(main->activeSelf());
}

TEST_F(TemplatesTest, RatingPromptButtonsReachLaterTheFormAndClose) {
    const struct {
        const char* press;  // after two stars, or none for the later button
        bool stars;
        const char* shown;  // the panel up afterwards, or ""
    } rows[] = {{"MainPanel/Later", false, ""},
                {"MainPanel/Accept", true, "FeedBackPanel"},
                {"MainPanel/Close", false, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.press);
        // The rows share one test body, so the world and the prefs are cleared for each. Otherwise
        // the earlier prompt and its saved isAppRated would still be there for the next row.
        World::Get().Reset();
        PlayerPrefs::DeleteAll();
        // The start raises 9 to 10, again a multiple of the 5-start interval, so the prompt is
        // due.
        PlayerPrefs::SetInt("gameOpenCounter", 9);
        GameObject* prompt = Place("Social/RatingPrompt");
        Frames(1);
        ASSERT_TRUE(At(prompt, "MainPanel")->activeSelf());
        if (r.stars) Press(prompt, "MainPanel/Stars/Star2");
        Press(prompt, r.press);
        EXPECT_FALSE(At(prompt, "MainPanel")->activeSelf());
        // With "" neither name matches, so both panels must be hidden. With "FeedBackPanel" that
        // one must be up and the market panel hidden.
        for (const char* p : {"FeedBackPanel", "RatingMarketPanel"})
            EXPECT_EQ(At(prompt, p)->activeSelf(), std::string(p) == r.shown) << p;
    }
    // DeleteAll ran at the start of each row, so this value can come only from Close.
    EXPECT_EQ(PlayerPrefs::GetInt("isAppRated"), 1) << "the last row closed the prompt";
}

TEST_F(TemplatesTest, RatingPanelThanksForTwoStars) {
    GameObject* root = Place("Social/RatingPanel");
    ASSERT_NE(root, nullptr);
    Frames(1);
    auto* panel = root->GetComponent<PanelRate>();
    // Unlike the prompt, this panel is opened by a call and needs no start counter.
    panel->Open();
    Press(root, "RatePanel/Stars/Star2");
    Press(root, "RatePanel/BtnSure");
    auto* description = At(root, "RatePanel/Description")->GetComponent<Text>();
    EXPECT_EQ(description->text, panel->MessageTxt);
    EXPECT_FALSE(At(root, "RatePanel/BtnSure")->activeSelf());
    // The thanks replace the description for a while. Within 70 frames the panel closes by itself
    // and puts its usual description back, ready for the next opening.
    Frames(70);
    EXPECT_FALSE(At(root, "RatePanel")->activeSelf());
    EXPECT_EQ(description->text, panel->DescriptionTxt);
    // Two stars leave no trace in the prefs under this key.
    EXPECT_FALSE(PlayerPrefs::HasKey("plain-brookrate"));
}

TEST_F(TemplatesTest, SettingsControlsToggleSoundAndVibrationAndOpenTheirPages) {
    GameObject* root = Place("Social/SocialSettings");
    ASSERT_NE(root, nullptr);
    Frames(1);
    // Closed until the menu's Settings opens it; its own Close shuts it again.
    EXPECT_FALSE(At(root, "Controls")->activeSelf());
    At(root, "Controls")->SetActive(true);
    Press(root, "Controls/Sound");
    EXPECT_TRUE(AudioListener::pause);
    Press(root, "Controls/Vibration");
    // Vibration starts enabled with no saved choice, so one press turns it off.
    EXPECT_FALSE(At(root, "Controls")->GetComponent<HapticController>()->IsEnable());
    Press(root, "Controls/Privacy");
    EXPECT_EQ(Opened("https://quill.example/privacy"), 1u);
    auto* links = At(root, "Controls/Credits")->GetComponent<TextLinks>();
    // No frame has run since Controls was activated, so this call brings the links in from the
    // label before the layout and the boxes are read.
    At(root, "Controls/Credits")->GetComponent<LinkTMP>()->SyncFromLabel();
    ASSERT_EQ(links->layout().links().size(), 1u);
    ASSERT_EQ(links->linkBoxes().size(), 1u);
    PointerEventData click;
    click.position = links->linkBoxes()[0].rect.center();
    // The handler is called directly with a point in the middle of the link's box; the next test
    // sends the tap through the event system instead.
    At(root, "Controls/Credits")->GetComponent<LinkTMP>()->OnPointerClick(click);
    EXPECT_EQ(Opened("http://quill.example/studio"), 1u);
    Press(root, "Controls/Close");
    EXPECT_FALSE(At(root, "Controls")->activeSelf());
}

// A player's tap, through the event system, on the credits line of the panel as shipped.
TEST_F(TemplatesTest, TheCreditsLineShowsItsLinkAsTextAndATapOnItOpensTheAddress) {
    GameObject* root = Place("Social/SocialSettings");
    ASSERT_NE(root, nullptr);
    Frames(1);
    At(root, "Controls")->SetActive(true);  // as the menu's Settings opens it
    Frames(1);
    auto* label = At(root, "Controls/Credits")->GetComponent<Text>();
    EXPECT_EQ(label->PlainText(), "Made by Quill Studio") << "no markup is shown";
    // The text splits into two runs, the plain "Made by " and the link "Quill Studio", so the link
    // style must sit on the second.
    const auto runs = label->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].style.link);
    EXPECT_EQ(runs[1].text, "Quill Studio");
    const auto boxes = label->LinkBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const Rect line = At(root, "Controls/Credits")->GetComponent<RectTransform>()->GetWorldRect();
    // The link's box lies strictly inside the line's rect. That leaves room on both sides for the
    // two taps below that must miss it.
    EXPECT_GT(boxes[0].rect.xMin(), line.xMin());
    EXPECT_LT(boxes[0].rect.xMax(), line.xMax());

    // Down and up at the same point make a click; the frame after them lets its effects happen
    // before the checks.
    auto tap = [](Vector2 at) {
        EventSystem::PointerDown(at);
        EventSystem::PointerUp(at);
        Frames(1);
    };
    tap({boxes[0].rect.xMin() - 40, boxes[0].rect.center().y});  // on "Made by"
    tap({line.xMax() - 2, line.center().y});                     // beside the text
    // Both taps hit the credits line but not its link, so the whole line must not act as one
    // button.
    EXPECT_EQ(OpenedAny(), 0u);
    tap(boxes[0].rect.center());
    EXPECT_EQ(Opened("http://quill.example/studio"), 1u);
    EXPECT_EQ(LogCount("Open link quill.example/studio"), 1u);
}

TEST_F(TemplatesTest, TheSoundButtonSaysWhatItDidAndKeepsIt) {
    GameObject* root = Place("Social/SocialSettings");
    ASSERT_NE(root, nullptr);
    Frames(1);
    At(root, "Controls")->SetActive(true);  // as the menu's Settings opens it
    Frames(1);
    auto* label = At(root, "Controls/Sound/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Sound: On");
    Press(root, "Controls/Sound");
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_EQ(label->text, "Sound: Off");
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOff"), 1);
    Press(root, "Controls/Sound");
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(label->text, "Sound: On");
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOff"), 0);

    // Opened again after the sound went off elsewhere (a saved choice restored at start-up).
    PlayerPrefs::SetInt("SoundOff", 1);
    // The pref alone changes nothing that is running; this call applies it to the listener, as a
    // start of the game would.
    AudioController::RestoreSoundSetting();
    // The panel is already active, so SetActive(true) alone would be no change. Going off and on
    // again makes it a real opening, on which the label has to take up the current state.
    At(root, "Controls")->SetActive(false);
    At(root, "Controls")->SetActive(true);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_EQ(label->text, "Sound: Off");
}

}  // namespace
}  // namespace quill::test
