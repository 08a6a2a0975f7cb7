#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Text;

// The rating panel: five stars, a confirm and a later button. Three stars or more send the
// player to the store page (remembered under "plain-brookrate"); fewer show a thank-you line
// for a second and close the panel.
class PanelRate : public Behaviour {
public:
    static constexpr const char* kRatedKey = "plain-brookrate";

    static inline Ref<PanelRate> Instance;  // the last panel created

    std::string UrlAndroid;
    std::string UrlIos;
    Ref<GameObject> Parent;
    std::vector<Ref<Transform>> MyStars;  // the first child of each is its filled star
    int NbrStars = 0;
    Ref<Text> Description;
    std::string DescriptionTxt;
    std::string MessageTxt;
    Ref<GameObject> BtnSure;
    Ref<GameObject> BtnLater;

    void Awake() override;
    void Open();
    void Close();
    // The player has been to the store page.
    bool Check();
    void Rate(int nbr);
    void Sure();
    void OpenLink();
    // Thanks the player for `seconds` of game time, then closes and gets ready again.
    Routine ThankYou(float seconds);
};

}  // namespace quill
