#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Button;
class InputField;

// The rating prompt: opens once the start count reaches the reminder ("remindRating") and the
// player has not rated ("isAppRated"). Four or five stars lead to the store page, fewer to a
// feedback form mailed to the developers. Each step is reported through AnalyticsManager.
class RateGame : public Behaviour {
public:
    static constexpr const char* kRemindKey = "remindRating";
    static constexpr const char* kRatedKey = "isAppRated";
    static constexpr const char* kStorePrefix = "market://details?id=";

    static inline Ref<RateGame> Instance;

    // The mail account, from the settings asset (MailSettings) when the prompt wakes. The
    // password is read from its file and is not a scene field.
    std::string mailFrom;
    std::string mailFromPassword;
    std::string mailTo;
    int remindRating = 5;
    std::vector<Ref<Button>> starButton;  // stars 1 to 5; their children are the filled stars
    Ref<GameObject> mainPanel;
    Ref<Button> acceptButton;
    Ref<GameObject> ratingMarketPanel;
    Ref<GameObject> feedBackPanel;
    Ref<InputField> userMail;
    Ref<InputField> userMessage;
    int ratedApp = 0;

    void Awake() override;

    void Init(int gameOpenCounter);
    void RateApplication(int rate);
    void AcceptRating();
    void OpenRateUS();
    void OpenRateUSRandom();
    void RateMarket();
    void ShowRateMarket();
    void ShowFeedBack();
    void RateLater();
    void CloseWindow(bool isRated);
    // Sends the feedback form. The prompt closes (and "isAppRated" is written) only once the
    // server took the mail; a failed send leaves both as they were.
    void SendMail();

    // The mail's subject and body for what the form holds now.
    std::string FeedbackSubject() const;
    std::string FeedbackBody() const;
    bool isSendingMail() const { return sendingMail_; }

private:
    bool IsRated() const;
    bool sendingMail_ = false;
};

}  // namespace quill
