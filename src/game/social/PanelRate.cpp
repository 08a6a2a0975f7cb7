/*
 * Runs the rating panel from star choice to closing. Rate records the number of stars and redraws
 * them, and Sure acts on that number: a low one gets a short thank-you, a higher one opens the
 * store address and marks the app as rated in PlayerPrefs. Both ways end by hiding Parent.
 */
#include "game/social/PanelRate.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "packages/localization/Localize.h"

namespace quill {

namespace {

// The first child of a star is its filled look; a star that is unset or has no child is skipped.
void SetFilled(const Ref<Transform>& star, bool on) {
    Transform* t = star.get();
    if (!t || t->childCount() == 0) return;
    t->GetChild(0)->gameObject()->SetActive(on);
}

void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void PanelRate::Awake() {
    Instance = this;
}

void PanelRate::Open() {
    SetActive(Parent, true);
}

void PanelRate::Close() {
    SetActive(Parent, false);
}

bool PanelRate::Check() {
    return PlayerPrefs::GetInt(kRatedKey, 0) == 1;
}

void PanelRate::Rate(int nbr) {
    NbrStars = nbr;
    // Emptied first, so going from 5 stars down to 2 leaves just the first two filled.
    for (const auto& star : MyStars) SetFilled(star, false);
    for (int i = 0; i < nbr && i < int(MyStars.size()); ++i) SetFilled(MyStars[size_t(i)], true);
}

void PanelRate::Sure() {
    // 1 or 2 stars stay inside the game and leave the rated mark as it was; 3 or more go on to the
    // link.
    if (NbrStars < 3) {
        StartCoroutine(ThankYou(1));
        return;
    }
    OpenLink();
    Close();
}

void PanelRate::OpenLink() {
    Application::OpenURL(UrlAndroid);
    PlayerPrefs::SetInt(kRatedKey, 1);
}

Routine PanelRate::ThankYou(float seconds) {
    if (Text* d = Description.get()) Localize::Show(*d, MessageTxt);
    // Hidden during the wait so that Sure cannot be pressed again and start a second thank-you.
    SetActive(BtnSure, false);
    SetActive(BtnLater, false);
    co_await WaitForSeconds(seconds);
    // Closed before the question and buttons are restored, so the player does not see them return;
    // the next Open finds the panel ready.
    Close();
    if (Text* d = Description.get()) Localize::Show(*d, DescriptionTxt);
    SetActive(BtnSure, true);
    SetActive(BtnLater, true);
}

namespace {
Registration<PanelRate, Behaviour> panelRateType("PanelRate", [](auto& t) {
    t.Field("UrlAndroid", &PanelRate::UrlAndroid);
    t.Field("UrlIos", &PanelRate::UrlIos);
    t.Field("Parent", &PanelRate::Parent);
    t.Field("MyStars", &PanelRate::MyStars);
    t.Field("NbrStars", &PanelRate::NbrStars);
    t.Field("Description", &PanelRate::Description);
    t.Field("DescriptionTxt", &PanelRate::DescriptionTxt);
    t.Field("MessageTxt", &PanelRate::MessageTxt);
    t.Field("BtnSure", &PanelRate::BtnSure);
    t.Field("BtnLater", &PanelRate::BtnLater);
    t.StaticField("Instance", &PanelRate::Instance);
    t.Method("Open", &PanelRate::Open);
    t.Method("Close", &PanelRate::Close);
    t.Method("Check", &PanelRate::Check);
    t.Method("Rate", &PanelRate::Rate);
    t.Method("Sure", &PanelRate::Sure);
    t.Method("OpenLink", &PanelRate::OpenLink);
    t.Method("ThankYou", &PanelRate::ThankYou);
});
}  // namespace

}  // namespace quill
