/*
 * Decides when to ask for a rating, then sends the answer down one of several paths by switching
 * three panels on and off. Init compares the start count with a reminder, RateApplication records
 * the stars, and AcceptRating branches to the store or to the feedback form. Two PlayerPrefs
 * values keep the outcome between runs: the rated mark, checked by Init and both OpenRateUS
 * methods, and the reminder, which RateLater moves forward. Awake has to load the mail settings
 * before SendMail has an account to use.
 */
#include "game/social/RateGame.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/social/AnalyticsManager.h"
#include "game/social/SystemLanguageName.h"
#include "services/mail/MailService.h"
#include "services/mail/MailSettings.h"

namespace quill {

namespace {

// Frames the sections of the mail body. The parentheses matter: in braces the two arguments would
// be taken as the characters of a two-character string.
const std::string kRule(58, '-');

void ShowChildren(const Ref<Button>& star, bool on) {
    Button* b = star.get();
    if (!b) return;
    Transform* t = b->transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(on);
}

// An unset field reads as empty text, so the mail can be composed without it.
std::string TextOf(const Ref<InputField>& field) {
    InputField* f = field.get();
    return f ? f->text() : std::string();
}

}  // namespace

void RateGame::Awake() {
    Instance = this;
    // Only the mail needs these settings, so a failed load is logged and the rating and store
    // paths go on, with the account fields left as they were.
    try {
        const MailSettings& s = MailSettings::Load();
        mailFrom = s.mailFrom;
        mailTo = s.mailTo;
        mailFromPassword = s.mailFromPassword;
    } catch (const ContentError& e) {
        Debug::LogError(std::string("feedback mail settings: ") + e.what());
    }
}

bool RateGame::IsRated() const {
    return PlayerPrefs::GetInt(kRatedKey, 0) == 1;
}

void RateGame::Init(int gameOpenCounter) {
    // Until RateLater has stored a reminder, the field itself is the threshold: with remindRating
    // 5, starts 1 to 4 stay quiet and start 5 opens the prompt.
    const int remind =
        PlayerPrefs::HasKey(kRemindKey) ? PlayerPrefs::GetInt(kRemindKey) : remindRating;
    const bool rated = IsRated();
    Debug::Log("Game open: " + std::to_string(gameOpenCounter) + ", remind rating: " +
               std::to_string(remind) + ", is app rated: " + (rated ? "True" : "False"));
    // At or past the threshold, not just on it: a player who quits without answering is asked
    // again on the next start.
    if (remind <= gameOpenCounter && !rated) {
        ratedApp = 0;
        // Empties every star. A rate of 0 leaves the accept button alone, which is why the button
        // is disabled separately below.
        RateApplication(0);
        mainPanel->SetActive(true);
        acceptButton->SetInteractable(false);
        ratingMarketPanel->SetActive(false);
        feedBackPanel->SetActive(false);
    } else {
        mainPanel->SetActive(false);
        ratingMarketPanel->SetActive(false);
        feedBackPanel->SetActive(false);
    }
}

void RateGame::RateApplication(int rate) {
    ratedApp = rate;
    // This method only enables the button; disabling it is left to Init when it opens the prompt
    // anew.
    if (rate >= 1) acceptButton->SetInteractable(true);
    // Sets every star, not just the new ones, so a lower choice also clears: rate 3 fills indexes
    // 0 to 2 and empties 3 and 4.
    for (int i = 0; i < int(starButton.size()); ++i) ShowChildren(starButton[size_t(i)], i < rate);
}

void RateGame::AcceptRating() {
    // Reported before the branch, so the star count is recorded for both outcomes.
    AnalyticsManager::ReportRateApp(ratedApp);
    if (ratedApp >= 4) {
        RateMarket();
    } else {
        ShowFeedBack();
    }
}

void RateGame::RateMarket() {
    AnalyticsManager::ReportRateType("Rated and open Google Play");
    Application::OpenURL(kStorePrefix + Application::identifier);
    // Written as soon as the store page is requested; what the player does there is not known
    // here.
    PlayerPrefs::SetInt(kRatedKey, 1);
    mainPanel->SetActive(false);
}

void RateGame::ShowRateMarket() {
    mainPanel->SetActive(false);
    ratingMarketPanel->SetActive(true);
}

void RateGame::ShowFeedBack() {
    mainPanel->SetActive(false);
    feedBackPanel->SetActive(true);
}

void RateGame::RateLater() {
    AnalyticsManager::ReportRateType("Rate later");
    // The next reminder counts from the previous threshold, not from the current start: with
    // remindRating 5 and nothing stored, the first call writes 10 and the second 15.
    const int due =
        PlayerPrefs::HasKey(kRemindKey) ? PlayerPrefs::GetInt(kRemindKey) : remindRating;
    PlayerPrefs::SetInt(kRemindKey, due + remindRating);
    mainPanel->SetActive(false);
}

// Ends the prompting whichever value is passed: isRated decides only whether the event is
// reported, and the rated mark is written in both cases.
void RateGame::CloseWindow(bool isRated) {
    if (isRated) AnalyticsManager::ReportRateType("Rated and close");
    mainPanel->SetActive(false);
    feedBackPanel->SetActive(false);
    PlayerPrefs::SetInt(kRatedKey, 1);
}

void RateGame::OpenRateUS() {
    if (!IsRated()) mainPanel->SetActive(true);
}

void RateGame::OpenRateUSRandom() {
    // The rated check comes first, so no random number is drawn once the player has rated.
    if (!IsRated() && Random::Range(0, 2) == 1) mainPanel->SetActive(true);
}

std::string RateGame::FeedbackSubject() const {
    return "Feedback Mail (" + TextOf(userMail) + ")";
}

// Reads the form fields and ratedApp at the time of the call; SendMail therefore composes the text
// before sending, and later edits do not reach that mail.
std::string RateGame::FeedbackBody() const {
    std::string body;
    body += "Hi\nThis is a feedback message sent from your application.\n\nFeedback Data:\n" +
            kRule + "\nUser mail: ";
    body += TextOf(userMail);
    body += "\nCompany Name: " + Application::companyName;
    body += "\nProduct Name: " + Application::productName;
    body += "\nBundle Identifier: " + Application::identifier;
    body += "\nApplication Build Version: " + Application::version;
    body += "\nQuill Build Version: " + Application::engineVersion;
    body += "\nDevice System Language: " + SystemLanguageName::Of(Application::systemLanguage());
    body += "\nPlatform: " + Application::platform;
    body += "\nUser Rate: " + std::to_string(ratedApp);
    body += "\n" + kRule + "\n\nFeedback Message:\n" + kRule + "\n";
    body += TextOf(userMessage);
    body += "\n" + kRule + "\n";
    return body;
}

void RateGame::SendMail() {
    // One mail per press: the form stays up while the server answers.
    if (sendingMail_) {
        Debug::LogWarning("feedback mail: still sending the previous one");
        return;
    }
    AnalyticsManager::ReportRateType("Rated and send Feedback");
    MailMessage message;
    message.from = mailFrom;
    message.to = mailTo;
    message.subject = FeedbackSubject();
    message.body = FeedbackBody();

    IMailService* mail = nullptr;
    // Obtaining the service can throw. The sending flag is not raised yet at this point, so
    // returning leaves the form ready for another press.
    try {
        mail = &MailService::Get();
    } catch (const ContentError& e) {
        Debug::LogError(std::string("feedback mail not sent: ") + e.what());
        return;
    }
    // Raised before Send because the continuation is what lowers it; in the other order, an answer
    // that came at once could leave it raised and block later mails.
    sendingMail_ = true;
    ServiceTask<MailResult> sent = mail->Send({mailFrom, mailFromPassword}, message);
    // The prompt may be gone when the server answers, so the continuation holds a Ref and tests it
    // instead of using this, and it carries its own copy of the body for the log. The flag is
    // lowered before the result is examined, so a failed send can be tried again.
    sent.ContinueWithOnMainThread(
        [self = Ref<RateGame>(this), body = message.body](const MailResult& result) {
            RateGame* game = self.get();
            if (game) game->sendingMail_ = false;
            if (!result.ok) {
                Debug::LogError("feedback mail not sent: " + result.error);
                return;
            }
            Debug::Log("Mail send:\n" + body);
            // Passes false because the feedback event was already reported on the press; the rated
            // mark is still written.
            if (game) game->CloseWindow(false);
        });
}

namespace {
Registration<RateGame, Behaviour> rateGameType("RateGame", [](auto& t) {
    t.template ReadOnly<std::string>("mailFrom", [](const RateGame& g) { return g.mailFrom; });
    t.template ReadOnly<std::string>("mailTo", [](const RateGame& g) { return g.mailTo; });
    t.Field("remindRating", &RateGame::remindRating);
    t.Field("starButton", &RateGame::starButton);
    t.Field("mainPanel", &RateGame::mainPanel);
    t.Field("acceptButton", &RateGame::acceptButton);
    t.Field("ratingMarketPanel", &RateGame::ratingMarketPanel);
    t.Field("feedBackPanel", &RateGame::feedBackPanel);
    t.Field("userMail", &RateGame::userMail);
    t.Field("userMessage", &RateGame::userMessage);
    t.Field("ratedApp", &RateGame::ratedApp);
    t.StaticField("Instance", &RateGame::Instance);
    t.template ReadOnly<bool>("isSendingMail", [](const RateGame& g) { return g.isSendingMail(); });
    t.Method("Init", &RateGame::Init);
    t.Method("RateApplication", &RateGame::RateApplication);
    t.Method("AcceptRating", &RateGame::AcceptRating);
    t.Method("OpenRateUS", &RateGame::OpenRateUS);
    t.Method("OpenRateUSRandom", &RateGame::OpenRateUSRandom);
    t.Method("RateMarket", &RateGame::RateMarket);
    t.Method("ShowRateMarket", &RateGame::ShowRateMarket);
    t.Method("ShowFeedBack", &RateGame::ShowFeedBack);
    t.Method("RateLater", &RateGame::RateLater);
    t.Method("CloseWindow", &RateGame::CloseWindow);
    t.Method("SendMail", &RateGame::SendMail);
});
}  // namespace

}  // namespace quill
