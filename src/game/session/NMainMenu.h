#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Text;

// The menu scene's main screen: the coin balance ("$" and the stored "PlayerEarning"), the
// first-run grant of 100 coins, and the rating, more-apps and privacy buttons.
class NMainMenu : public Behaviour {
public:
    static constexpr int kFirstRunCoins = 100;

    static inline Ref<NMainMenu> Instance;

    Ref<Text> earningText;

    void Awake() override;
    void OnEnable() override;

    void AddEarning(int addition);
    void DetuctEarning(int detuction);
    void UpdateEarning();
    void RunFirstTime();
    void RateUS();
    void MoreApps();
    void OpenPrivacyPolicyLink();
    void ShowAd();
};

}  // namespace quill
