/*
 * Mirrors the simulated ad network's state into engine UI objects. Each Sync makes the overlay if
 * it is absent, sets the full-screen ad from the network's showing state and remaining time, then
 * brings the banners and rectangles into line with the network's list. The objects are held in one
 * shared state that outlives any single network. Little flows the other way: Sync tells the
 * network whether ads close by themselves, and a tap on the close button asks the current network
 * to close.
 */
#include "services/mediation/SimulatedAdView.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/runner/Runner.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"

namespace quill {

namespace {

// The overlay's objects as refs, which Sync and SyncViews test before reuse so that missing
// objects can be made again. An entry in `views` stays when its ad is hidden.
struct Parts {
    Ref<GameObject> root, fullScreen, countdown, close;
    Ref<Text> title, countdownText;
    std::map<std::string, Ref<GameObject>> views;  // by ad unit id
};

Parts& State() {
    // Leaked: the objects may be torn down by the world at exit.
    static auto* parts = new Parts();
    return *parts;
}

// Makes a child rectangle; `parent` must not be null. Equal anchors pin it to one point and `size`
// is its real size, while anchors from 0 to 1 with a zero size stretch it over the whole parent.
GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin,
                     Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

Text* AddText(GameObject* go, const std::string& text, int size, Color colour) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = TextAnchor::MiddleCenter;
    // Labels take no taps, so one on the X is left to the close button beneath it.
    t->raycastTarget = false;
    return t;
}

void Build(Parts& p) {
    GameObject* root = GameObject::Create(SimulatedAdView::kRootName);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = SimulatedAdView::kSortingOrder;
    DontDestroyOnLoad(root);
    p.root = root;
    // The old views hung under the previous root, so their refs are dropped and SyncViews makes
    // them afresh under the new one.
    p.views.clear();

    const Vector2 zero{0, 0}, one{1, 1}, mid{0.5f, 0.5f};
    GameObject* full = MakeRect("FullScreenAd", root, zero, one, mid, zero, zero);
    full->AddComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.97f};  // takes every tap
    p.fullScreen = full;
    GameObject* title = MakeRect("AdTitle", full, mid, mid, mid, {0, 90}, {900, 80});
    p.title = AddText(title, "Test Ad", 48, Color::white());

    // The countdown and the close button below share the same rectangle, 30 in from the top right
    // corner. Sync keeps just one of them active at a time.
    GameObject* countdown = MakeRect("AdCountdown", full, one, one, one, {-30, -30}, {90, 90});
    countdown->AddComponent<Image>()->color = {0.25f, 0.27f, 0.32f, 1};
    GameObject* number = MakeRect("Seconds", countdown, zero, one, mid, zero, zero);
    p.countdownText = AddText(number, "", 40, Color::white());
    p.countdown = countdown;

    GameObject* close = MakeRect("AdCloseButton", full, one, one, one, {-30, -30}, {90, 90});
    close->AddComponent<Image>()->color = {0.9f, 0.9f, 0.9f, 1};
    auto* button = close->AddComponent<Button>();
    // The current network at the time of the tap: a fresh run may have replaced it.
    button->onClick.AddListener([] {
        // With no simulated network the tap does nothing. The panel is not hidden here: a later
        // Sync does that once the network reports that nothing is showing.
        if (SimulatedAdNetwork* net = MediationService::Simulated()) net->Close();
    });
    GameObject* x = MakeRect("Label", close, zero, one, mid, zero, zero);
    AddText(x, "X", 48, {0.1f, 0.1f, 0.1f, 1});
    p.close = close;
}

// Anchors and pivot of a banner or rectangle at its position.
Vector2 AnchorOf(AdViewPosition pos) {
    // x runs from left to right and y from bottom to top. SyncViews uses the result as both
    // anchors and pivot with no offset, so TopRight, {1, 1}, lays the ad's own top right corner on
    // the canvas's.
    switch (pos) {
        case AdViewPosition::TopLeft:
            return {0, 1};
        case AdViewPosition::TopCenter:
            return {0.5f, 1};
        case AdViewPosition::TopRight:
            return {1, 1};
        case AdViewPosition::Centered:
            return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft:
            return {0, 0.5f};
        case AdViewPosition::CenterRight:
            return {1, 0.5f};
        case AdViewPosition::BottomLeft:
            return {0, 0};
        case AdViewPosition::BottomCenter:
            return {0.5f, 0};
        case AdViewPosition::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the enumerators, which is placed like BottomCenter.
    return {0.5f, 0};
}

// Views are made the first time an ad is both loaded and visible, then switched on and off rather
// than destroyed, so an ad unit that comes back reuses its object.
void SyncViews(Parts& p, SimulatedAdNetwork& network) {
    std::map<std::string, bool> seen;
    for (const SimulatedAdNetwork::AdView& v : network.adViews()) {
        const bool show = v.loaded && v.visible;
        // Marked before the visibility test, so hidden ads count as seen too and the last loop
        // deals only with units the network no longer lists.
        seen[v.adUnitId] = true;
        auto it = p.views.find(v.adUnitId);
        if (!show) {
            if (it != p.views.end() && it->second) it->second->SetActive(false);
            continue;
        }
        // An entry whose object is gone gives null here, so the view is made again and the entry
        // overwritten.
        GameObject* go = it != p.views.end() ? it->second.get() : nullptr;
        const bool mrec = v.format == MediationAdFormat::MRec;
        const Vector2 a = AnchorOf(v.position);
        // Standard sizes in points: 320 x 50 banners, 300 x 250 rectangles.
        const Vector2 size = mrec ? Vector2{300, 250} : Vector2{320, 50};
        if (!go) {
            go = MakeRect(std::string(mrec ? "MRec " : "Banner ") + v.adUnitId, p.root.get(), a, a,
                          a, {0, 0}, size);
            go->AddComponent<Image>();
            GameObject* label = MakeRect("Label", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            AddText(label, mrec ? "Test MREC" : "Test Banner", mrec ? 28 : 22,
                    {0.1f, 0.1f, 0.1f, 1});
            p.views[v.adUnitId] = go;
        }
        Color bg = v.background;
        // A fully transparent background is replaced by an opaque off-white, which keeps the dark
        // label readable.
        if (bg.a <= 0) bg = {0.93f, 0.93f, 0.88f, 1};
        go->GetComponent<Image>()->color = bg;
        go->SetActive(true);
    }
    // Hides the views of ad units that have dropped out of the network's list, for instance after
    // a fresh network has taken over.
    for (auto& [id, ref] : p.views)
        if (!seen.count(id) && ref) ref->SetActive(false);
}

}  // namespace

GameObject* SimulatedAdView::root() {
    return State().root.get();
}

void SimulatedAdView::Sync(SimulatedAdNetwork& network) {
    Parts& p = State();
    // A person closes the ad; a scenario played in the window lets it close by itself, as it
    // does headless, so the same steps pass both ways.
    network.SetClosesByItself(Runner::HasFramePresenter());
    // Must come before the code below, which uses these refs unchecked. If a main part is missing,
    // what remains of the root is destroyed first, so that two overlays do not stay side by side.
    if (!p.root || !p.fullScreen || !p.close || !p.countdown) {
        if (p.root) Destroy(p.root.get());
        Build(p);
    }
    const bool showing = network.isShowing();
    p.fullScreen->SetActive(showing);
    if (showing) {
        const bool rewarded = network.showingKind() == MediationAdFormat::Rewarded ||
                              network.showingKind() == MediationAdFormat::RewardedInterstitial;
        const double left = network.remaining();
        const bool played = left <= 0;
        p.countdown->SetActive(!played);
        p.close->SetActive(played);
        // Rounding up keeps the number at 1 or more while the countdown is visible: 2.1 seconds
        // left shows 3 and 0.2 shows 1. At 0 the close button has already taken its place.
        p.countdownText->text = std::to_string(int(std::ceil(left)));
        if (rewarded)
            p.title->text =
                played ? "Test Ad\nReward granted"
                       : "Test Ad\nReward in " + std::to_string(int(std::ceil(left))) + " s";
        else
            p.title->text = "Test Ad";
    }
    // Runs whether or not a full-screen ad is showing, so banners keep following the network in
    // both cases.
    SyncViews(p, network);
}

}  // namespace quill
