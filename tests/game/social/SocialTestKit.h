/*
 * Gives each rating and social test clean global state, then ways to build the UI under test and
 * read back what it did. SetUp clears the world, services, preferences and time scale before it
 * installs the analytics client, tracking address, mail settings and log capture; TearDown takes
 * these away again. MakePrompt and MakePanel build object trees in the global world and return raw
 * pointers into them, which a test drives by pressing buttons and running Frames. Outcomes are
 * then read from the journal, the preferences and the captured logs.
 */
#pragma once
// What the rating and social tests share: a fresh world, store and journal for each test, every
// log line, the kit's tracking posts sent nowhere, and the rating prompt and panel built in code
// the way their templates lay them out.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../services/mail/SmtpTestServer.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/social/PanelRate.h"
#include "game/social/RateGame.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixFB.h"
#include "services/Services.h"
#include "services/journal/Journal.h"
#include "services/mail/MailSettings.h"

namespace quill::test {

// A derived fixture that overrides TearDown has to call this one as well, or the log capture and
// the other global settings outlive the test.
class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Services::Reset();
        PlayerPrefs::DeleteAll();
        Time::timeScale = 1;
        http_ = std::make_unique<HttpClient>();
        VornixApiAnalytics::Reset();
        VornixFB::Reset();
        // The analytics class gets a raw pointer while http_ keeps ownership, so the client must
        // stay alive for as long as a test can post.
        VornixApiAnalytics::client = http_.get();
        VornixApiAnalytics::AnalyticsUrl =
            "http://127.0.0.1:" + std::to_string(SmtpTestServer::ClosedPort()) + "/v1/tracking";
        // Only these four fields are set; the rest keep the defaults of MailSettings.
        MailSettings s;
        s.smtpHost = "127.0.0.1";
        s.mailFrom = "sender@studio.test";
        s.mailTo = "devs@studio.test";
        s.mailFromPassword = "prompt-pass";
        MailSettings::Use(s);
        // The lambda holds this fixture, so the capture must be removed before the fixture goes;
        // capture_ is the handle for that. It is added last, so lines logged by the steps above
        // are not in logs.
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            logs.push_back({level, line});
        });
    }
    void TearDown() override {
        // The world is cleared first, while the capture and the HTTP client still exist, so
        // objects that log or post on their way out still find both.
        World::Get().Reset();
        Debug::RemoveCapture(capture_);
        http_.reset();
        VornixApiAnalytics::Reset();
        MailSettings::Unload();
        Services::Reset();
        PlayerPrefs::DeleteAll();
        Time::timeScale = 1;
    }

    struct LogLine {
        LogLevel level;
        std::string text;
    };
    // Compares whole lines and ignores the level; each comparison adds 0 or 1 to the count.
    size_t LogCount(const std::string& text) const {
        size_t n = 0;
        for (const auto& l : logs) n += l.text == text;
        return n;
    }
    size_t LogsStartingWith(const std::string& prefix) const {
        size_t n = 0;
        // With a start position of 0, rfind can match only at the beginning, so "ab" counts "abc"
        // but not "xab". An empty prefix counts every line.
        for (const auto& l : logs) n += l.text.rfind(prefix, 0) == 0;
        return n;
    }

    // Steps of a sixtieth of a second: Frames(70) passes about 1.17 s at normal time scale.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }

    // The engine analytics events, as {name: parameters} in order.
    static std::vector<nlohmann::json> CustomEvents() {
        // An entry with event name "start" and parameters {"n": 1} comes out as {"start": {"n":
        // 1}}; journal entries of other services or calls are skipped.
        std::vector<nlohmann::json> out;
        for (const auto& e : Journal::Entries())
            if (e["service"] == "analytics" && e["call"] == "customEvent")
                out.push_back({{e["eventName"].get<std::string>(), e["parameters"]}});
        return out;
    }
    static size_t Opened(const std::string& url) {
        return Journal::Count({{"service", "browser"}, {"call", "open"}, {"url", url}});
    }
    static size_t OpenedAny() { return Journal::Count({{"service", "browser"}, {"call", "open"}}); }

    // A star with one filled-star child.
    static GameObject* Star(GameObject* parent, int number) {
        GameObject* star = GameObject::Create("Star" + std::to_string(number));
        star->transform()->SetParent(parent->transform());
        star->AddComponent<Button>();
        // Fill has to stay the star's first child, because Filled looks at child 0.
        GameObject* fill = GameObject::Create("Fill");
        fill->transform()->SetParent(star->transform());
        return star;
    }
    // Reads the child's own flag, so the answer does not depend on whether the panel around the
    // star is hidden.
    static bool Filled(GameObject* star) {
        return star->transform()->GetChild(0)->gameObject()->activeSelf();
    }

    // Non-owning handles into the built tree. The stars are in order from Star1, so the fourth
    // star is stars[3].
    struct Prompt {
        RateGame* game = nullptr;
        GameObject* mainPanel = nullptr;
        GameObject* marketPanel = nullptr;
        GameObject* feedBackPanel = nullptr;
        Button* accept = nullptr;
        InputField* userMail = nullptr;
        InputField* userMessage = nullptr;
        std::vector<GameObject*> stars;
    };
    // The prompt as Social/RatingPrompt lays it out, all panels hidden.
    static Prompt MakePrompt(int remindRating = 5) {
        Prompt p;
        GameObject* root = GameObject::Create("RatingPrompt");
        p.mainPanel = GameObject::Create("MainPanel");
        p.mainPanel->transform()->SetParent(root->transform());
        for (int i = 1; i <= 5; ++i) p.stars.push_back(Star(p.mainPanel, i));
        GameObject* accept = GameObject::Create("Accept");
        accept->transform()->SetParent(p.mainPanel->transform());
        p.accept = accept->AddComponent<Button>();
        p.marketPanel = GameObject::Create("RatingMarketPanel");
        p.marketPanel->transform()->SetParent(root->transform());
        p.feedBackPanel = GameObject::Create("FeedBackPanel");
        p.feedBackPanel->transform()->SetParent(root->transform());
        GameObject* mail = GameObject::Create("UserMail");
        mail->transform()->SetParent(p.feedBackPanel->transform());
        p.userMail = mail->AddComponent<InputField>();
        GameObject* message = GameObject::Create("UserMessage");
        message->transform()->SetParent(p.feedBackPanel->transform());
        p.userMessage = message->AddComponent<InputField>();
        // Only the three panels are hidden; the root stays active, so the RateGame added to it
        // next sits on a live object and can open a panel itself.
        for (GameObject* g : {p.mainPanel, p.marketPanel, p.feedBackPanel}) g->SetActive(false);

        p.game = root->AddComponent<RateGame>();
        // The fields are filled in after AddComponent, so no frame may run before this function
        // returns, or RateGame would work with missing references.
        p.game->remindRating = remindRating;
        for (GameObject* s : p.stars) p.game->starButton.push_back(s->GetComponent<Button>());
        p.game->mainPanel = p.mainPanel;
        p.game->acceptButton = p.accept;
        p.game->ratingMarketPanel = p.marketPanel;
        p.game->feedBackPanel = p.feedBackPanel;
        p.game->userMail = p.userMail;
        p.game->userMessage = p.userMessage;
        return p;
    }

    // Non-owning handles, as in Prompt, with stars[0] being Star1.
    struct Panel {
        PanelRate* panel = nullptr;
        GameObject* parent = nullptr;
        GameObject* sure = nullptr;
        GameObject* later = nullptr;
        Text* description = nullptr;
        std::vector<GameObject*> stars;
    };
    // The panel as Social/RatingPanel lays it out, open.
    static Panel MakePanel() {
        Panel p;
        // The holder is not a parent of RatePanel. Hiding the panel therefore leaves the object
        // that carries PanelRate active.
        GameObject* holder = GameObject::Create("PanelRateHolder");
        p.parent = GameObject::Create("RatePanel");
        for (int i = 1; i <= 5; ++i) p.stars.push_back(Star(p.parent, i));
        p.sure = GameObject::Create("BtnSure");
        p.sure->transform()->SetParent(p.parent->transform());
        p.later = GameObject::Create("BtnLater");
        p.later->transform()->SetParent(p.parent->transform());
        GameObject* d = GameObject::Create("Description");
        d->transform()->SetParent(p.parent->transform());
        p.description = d->AddComponent<Text>();
        p.panel = holder->AddComponent<PanelRate>();
        p.panel->UrlAndroid = "market://details?id=com.quill.truckgame";
        p.panel->Parent = p.parent;
        // PanelRate takes the stars as transforms, where RateGame takes their buttons; both lists
        // keep the order from Star1 to Star5.
        for (GameObject* s : p.stars) p.panel->MyStars.push_back(s->transform());
        p.panel->Description = p.description;
        p.panel->DescriptionTxt = "Do you like the game?";
        p.panel->MessageTxt = "Thank you!";
        p.panel->BtnSure = p.sure;
        p.panel->BtnLater = p.later;
        // The label starts on the question, so a test can tell it apart from the thanks text and
        // see it return.
        p.description->text = p.panel->DescriptionTxt;
        return p;
    }

    std::vector<LogLine> logs;

private:
    std::unique_ptr<HttpClient> http_;
    int capture_ = 0;
};

}  // namespace quill::test
