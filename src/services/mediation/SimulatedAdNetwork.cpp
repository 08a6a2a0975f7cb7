/*
 * Plays an ad service on a local clock: a load or show call changes state and posts a timed step,
 * and Advance later runs that step, which moves the ad on and invokes handlers. Per-unit state
 * lives in units_, keyed by format and id. The one full-screen ad lives in showing_ and passes
 * from ShowFullScreen through Display and PlayEnd to Finish, with Close as the short cut. Banners
 * and medium rectangles go through Create and CompleteLoad, then ShowView and HideView. A script
 * shared by all networks, while set, replaces the latency, fill and reward of the settings.
 */
#include "services/mediation/SimulatedAdNetwork.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/ApplicationState.h"
#include "engine/scene/World.h"
#include "services/journal/Journal.h"

namespace quill {

namespace {

using ojson = nlohmann::ordered_json;

// Timed steps due within this of the clock run now (the clock sums float frame times).
constexpr double kEpsilon = 1e-6;

// Empty means no script. As a function-local static it is built on first use, whatever order other
// statics start in.
std::optional<AdNetworkScript>& Script() {
    static std::optional<AdNetworkScript> s;
    return s;
}

// Never destroyed: a network held by another static may be released after this list would be.
std::vector<SimulatedAdNetwork*>& Live() {
    static auto* live = new std::vector<SimulatedAdNetwork*>();
    return *live;
}

// Callers run this first, so a bad id throws before any state changes or anything is journaled.
void RequireId(const std::string& adUnitId, const char* what) {
    if (adUnitId.empty()) throw std::invalid_argument(std::string(what) + ": no ad unit id");
}

// ordered_json keeps insertion order, so service and call lead each entry and the caller's fields
// follow.
ojson Entry(const char* call) {
    ojson e;
    e["service"] = "mediation";
    e["call"] = call;
    return e;
}

}  // namespace

// rng_ seeds from settings_, since the parameter has been moved from by then. This relies on
// settings_ being declared before rng_ in the class.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {
    Live().push_back(this);
}

// Leaving the list keeps ScriptAll from reaching a dead network. The cover is lifted here because
// the Finish step that would lift it dies with steps_.
SimulatedAdNetwork::~SimulatedAdNetwork() {
    std::erase(Live(), this);
    if (showing_ && showing_->displayed) ApplicationState::SetCovered(false);
}

// ---- scripting ----

void SimulatedAdNetwork::ScriptAll(const AdNetworkScript& script) {
    Script() = script;
    // Moving the due times is enough: the fill of a load in flight is drawn when it completes, so
    // it follows the new script anyway.
    for (SimulatedAdNetwork* n : Live()) n->Retime(script.latency);
}

// Loads already waiting keep their due times; their fill and later latencies come from the
// settings again.
void SimulatedAdNetwork::ClearScript() {
    Script().reset();
}

std::optional<AdNetworkScript> SimulatedAdNetwork::script() {
    return Script();
}

double SimulatedAdNetwork::Latency() const {
    return Script() ? Script()->latency : settings_.latency;
}

// The shift leaves 53 bits, as many as a double holds exactly, and the scaling puts u in [0, 1).
// The standard fixes the output of mt19937_64, while std::uniform_real_distribution may differ
// between libraries.
bool SimulatedAdNetwork::Fills() {
    // One draw per load whatever the chance, so a seed gives the same sequence of outcomes.
    const double u = double(rng_() >> 11) * 0x1.0p-53;
    // Because u is below 1, a chance of 1.0 fills every load, and 0.0 fills none. With a fillRate
    // of 0.7, a draw of 0.65 fills and 0.7 does not.
    const double chance = Script() ? (Script()->fill ? 1.0 : 0.0) : settings_.fillRate;
    return u < chance;
}

bool SimulatedAdNetwork::Rewards() const {
    return Script() ? Script()->reward : settings_.reward;
}

// Counts from now, not from when the load began: at clock 10, a load due at 12 moves to 10.5 for a
// latency of 0.5. Banner retries are Load steps too, so they move as well.
void SimulatedAdNetwork::Retime(double latency) {
    for (auto& s : steps_)
        if (s->kind == StepKind::Load && !s->cancelled) s->due = now_ + latency;
}

// ---- clock ----

void SimulatedAdNetwork::Post(double delay, StepKind kind, Key key, std::function<void()> fn) {
    // A delay of 0 means the next Advance pass, not this call. The callbacks capture a raw this,
    // which holds because the network owns its steps.
    auto s = std::make_shared<Step>();
    s->due = now_ + delay;
    s->seq = nextSeq_++;
    s->kind = kind;
    s->key = std::move(key);
    s->fn = std::move(fn);
    steps_.push_back(std::move(s));
}

// Marks steps instead of erasing them; Advance drops them on its next pass. Steps that Advance has
// already taken out of steps_ are not reached, which is why PlayEnd checks the closed flag itself.
void SimulatedAdNetwork::CancelSteps(const Key& key, StepKind kind) {
    for (auto& s : steps_)
        if (s->kind == kind && s->key == key) s->cancelled = true;
}

size_t SimulatedAdNetwork::pendingCount() const {
    return size_t(
        std::count_if(steps_.begin(), steps_.end(), [](const auto& s) { return !s->cancelled; }));
}

void SimulatedAdNetwork::Advance(double seconds) {
    now_ += seconds;
    // Only what is due now runs; steps posted while these run wait for the next pass.
    std::vector<std::shared_ptr<Step>> due;
    // Due steps leave steps_ before any runs, because a callback may post and so grow the vector.
    // The tolerance matters here: a step due at 1.0 runs when summed frames have reached just
    // 0.9999995.
    std::erase_if(steps_, [&](const std::shared_ptr<Step>& s) {
        if (s->cancelled) return true;
        if (s->due > now_ + kEpsilon) return false;
        due.push_back(s);
        return true;
    });
    // Equal due times run in posting order, which keeps a Display ahead of the Finish posted after
    // it. The clock already stands at the end of the pass, so a follow-up step counts its delay
    // from there, even after one long Advance.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (auto& s : due) {
        if (s->cancelled) continue;
        World::Guarded([&] { s->fn(); }, [] { return std::string("simulated ad network"); });
    }
}

// ---- journal and events ----

void SimulatedAdNetwork::Record(ojson entry) const {
    Journal::Append(std::move(entry));
}

// CrossPromo leaves the switch for the final return, which gives every path a result.
MediationAdEvents& SimulatedAdNetwork::EventsOf(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Interstitial:
            return interstitial;
        case MediationAdFormat::Rewarded:
            return rewarded;
        case MediationAdFormat::Banner:
            return banner;
        case MediationAdFormat::MRec:
            return mrec;
        case MediationAdFormat::RewardedInterstitial:
            return rewardedInterstitial;
        case MediationAdFormat::CrossPromo:
            break;
    }
    return crossPromo;
}

// Revenue stays 0 unless the caller passes it, as the revenuePaid events do; placement is left
// empty.
MediationAdInfo SimulatedAdNetwork::Info(MediationAdFormat format, const std::string& adUnitId,
                                         double revenue) const {
    return {adUnitId, MediationAdFormatName(format), settings_.networkName, "", revenue};
}

// ---- consent and start-up ----

void SimulatedAdNetwork::SetHasUserConsent(bool consent) {
    consent_ = consent;
    ojson e = Entry("setHasUserConsent");
    e["value"] = consent;
    Record(std::move(e));
}

void SimulatedAdNetwork::SetIsAgeRestrictedUser(bool ageRestricted) {
    ageRestricted_ = ageRestricted;
    ojson e = Entry("setIsAgeRestrictedUser");
    e["value"] = ageRestricted;
    Record(std::move(e));
}

void SimulatedAdNetwork::SetDoNotSell(bool doNotSell) {
    doNotSell_ = doNotSell;
    ojson e = Entry("setDoNotSell");
    e["value"] = doNotSell;
    Record(std::move(e));
}

void SimulatedAdNetwork::SetSdkKey(const std::string& sdkKey) {
    sdkKey_ = sdkKey;
}

void SimulatedAdNetwork::SetUserId(const std::string& userId) {
    userId_ = userId;
}

// The consent flags and user id are journaled as they stand now, so set them before this call. A
// repeat call while starting or once started does nothing.
void SimulatedAdNetwork::InitializeSdk() {
    if (sdkKey_.empty()) throw std::invalid_argument("InitializeSdk: no SDK key set");
    if (initializing_ || initialized_) return;
    initializing_ = true;
    ojson e = Entry("initialize");
    e["sdkKey"] = Journal::MaskSecret(sdkKey_);
    e["userId"] = userId_;
    e["hasUserConsent"] = consent_;
    e["isAgeRestrictedUser"] = ageRestricted_;
    e["doNotSell"] = doNotSell_;
    e["consentDialogState"] = ConsentDialogStateName(settings_.consentDialogState);
    Record(std::move(e));
    Post(settings_.initLatency, StepKind::Event, {}, [this] {
        initializing_ = false;
        // Set before the event, so a handler that asks IsInitialized gets true.
        initialized_ = true;
        sdkInitialized.Invoke(MediationSdkConfiguration{settings_.consentDialogState});
    });
}

// ---- loads ----

void SimulatedAdNetwork::Load(MediationAdFormat format, const std::string& adUnitId,
                              const char* what) {
    RequireId(adUnitId, what);
    Key key{format, adUnitId};
    // The first load of an id creates its unit as Idle. Idle and Failed units go on to load, so a
    // handler of loadFailed may ask again at once.
    Unit& u = units_[key];
    // One load at a time per unit; a loaded ad stays loaded until it is shown.
    if (u.state == UnitState::Loading || u.state == UnitState::Ready) return;
    u.state = UnitState::Loading;
    Post(Latency(), StepKind::Load, key, [this, key] { CompleteLoad(key); });
}

void SimulatedAdNetwork::CompleteLoad(const Key& key) {
    auto it = units_.find(key);
    // A unit that is no longer waiting for a load ignores the step.
    if (it == units_.end() || it->second.state != UnitState::Loading || it->second.destroyed)
        return;
    Unit& u = it->second;
    const auto& [format, id] = key;
    const bool filled = Fills();
    u.state = filled ? UnitState::Ready : UnitState::Failed;
    ojson e = Entry("load");
    e["format"] = MediationAdFormatName(format);
    e["adUnitId"] = id;
    e["outcome"] = filled ? "loaded" : "failed";
    Record(std::move(e));

    const bool view = format == MediationAdFormat::Banner || format == MediationAdFormat::MRec;
    if (!filled && view) {
        // Banners keep trying by themselves, as the real service's do.
        u.state = UnitState::Loading;
        // Posted before loadFailed is invoked, so a handler that destroys the banner cancels this
        // retry too.
        Post(settings_.bannerRetry, StepKind::Load, key, [this, key] { CompleteLoad(key); });
    }
    MediationAdEvents& ev = EventsOf(format);
    if (filled) {
        ev.loaded.Invoke(id, Info(format, id));
        // Covers a view shown before it had loaded, where ShowView counted nothing. Visibility is
        // read after the loaded handlers, so one that hides the view prevents the impression; u
        // stays valid because units_ erases nothing.
        if (view && u.visible) Impression(format, id);
    } else {
        ev.loadFailed.Invoke(id, MediationErrorInfo{204, "No Fill"});
    }
}

bool SimulatedAdNetwork::IsReady(MediationAdFormat format, const std::string& adUnitId) const {
    // Uses find so that asking about an unknown id does not create a unit.
    auto it = units_.find({format, adUnitId});
    return it != units_.end() && it->second.state == UnitState::Ready;
}

void SimulatedAdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Load(MediationAdFormat::Interstitial, adUnitId, "LoadInterstitial");
}

bool SimulatedAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(MediationAdFormat::Interstitial, adUnitId);
}

void SimulatedAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Load(MediationAdFormat::Rewarded, adUnitId, "LoadRewardedAd");
}

bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(MediationAdFormat::Rewarded, adUnitId);
}

// ---- full-screen ads ----

void SimulatedAdNetwork::ShowInterstitial(const std::string& adUnitId) {
    ShowFullScreen(MediationAdFormat::Interstitial, adUnitId, "ShowInterstitial");
}

void SimulatedAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    ShowFullScreen(MediationAdFormat::Rewarded, adUnitId, "ShowRewardedAd");
}

void SimulatedAdNetwork::ShowFullScreen(MediationAdFormat format, const std::string& adUnitId,
                                        const char* what) {
    RequireId(adUnitId, what);
    const char* refusal = nullptr;
    MediationErrorInfo error;
    // showing_ stays set between Close and Finish, so a show in that gap is refused as well, even
    // if its ad is ready.
    if (showing_) {
        refusal = "another ad is showing";
        error = {-23, "another full-screen ad is showing"};
    } else if (!IsReady(format, adUnitId)) {
        refusal = "not ready";
        error = {-24, "the ad is not ready"};
    }
    if (refusal) {
        ojson e = Entry("show");
        e["format"] = MediationAdFormatName(format);
        e["adUnitId"] = adUnitId;
        e["outcome"] = refusal;
        Record(std::move(e));
        Post(0, StepKind::Event, {format, adUnitId}, [this, format, adUnitId, error] {
            EventsOf(format).displayFailed.Invoke(adUnitId, error, Info(format, adUnitId));
        });
        return;
    }
    // Used up on request, not on display, so the game can load the next ad for this unit while
    // this one plays.
    units_[{format, adUnitId}].state = UnitState::Idle;  // shown ads are used up
    showing_ = FullScreen{format, adUnitId};
    Post(0, StepKind::Event, {format, adUnitId}, [this] { Display(); });
}

void SimulatedAdNetwork::Display() {
    // An ad closed before this pass is not displayed: it covers nothing and pays nothing, and
    // Finish journals it with revenue 0.
    if (!showing_ || showing_->closed) return;
    FullScreen& s = *showing_;
    s.displayed = true;
    // On a device the ad is a screen of its own: the game loses the focus until it closes.
    ApplicationState::SetCovered(true);
    s.endsAt = now_ + settings_.playTime;
    // Copies, so both events name this ad whatever a handler does to showing_.
    const auto format = s.format;
    const auto id = s.adUnitId;
    // Posted ahead of the events, so a handler that calls Close finds the Play step and cancels
    // it.
    Post(settings_.playTime, StepKind::Play, {format, id}, [this] { PlayEnd(); });
    EventsOf(format).displayed.Invoke(id, Info(format, id));
    EventsOf(format).revenuePaid.Invoke(id, Info(format, id, settings_.revenue));
}

void SimulatedAdNetwork::PlayEnd() {
    if (!showing_ || showing_->closed) return;
    showing_->played = true;
    const auto format = showing_->format;
    const auto id = showing_->adUnitId;
    if (format == MediationAdFormat::Rewarded && Rewards()) {
        // Finish reads this flag for the journal outcome; the reward event comes before hidden.
        showing_->rewarded = true;
        rewarded.rewardReceived.Invoke(id, MediationReward{"reward", 1}, Info(format, id));
    }
    // Otherwise the ad stays up, marked as played, until Close is called.
    if (closesByItself_) Finish();
}

void SimulatedAdNetwork::Finish() {
    if (!showing_) return;
    const FullScreen s = *showing_;
    // Cleared before hidden is invoked, so a handler can show the next ready ad without being
    // refused. The copy above carries what the rest of the method needs.
    showing_.reset();
    if (s.displayed) ApplicationState::SetCovered(false);
    ojson e = Entry("show");
    e["format"] = MediationAdFormatName(s.format);
    e["adUnitId"] = s.adUnitId;
    if (s.format == MediationAdFormat::Rewarded)
        e["outcome"] = s.rewarded ? "rewarded" : "closed without reward";
    else
        e["outcome"] = s.played ? "completed" : "closed early";
    // Payment follows display, not playing to the end: an interstitial closed halfway is "closed
    // early" with full revenue.
    e["revenue"] = s.displayed ? settings_.revenue : 0.0;
    Record(std::move(e));
    EventsOf(s.format).hidden.Invoke(s.adUnitId, Info(s.format, s.adUnitId));
}

void SimulatedAdNetwork::Close() {
    // Also false once closed, so a second Close does not post a second Finish.
    if (!isShowing()) return;
    showing_->closed = true;
    // Without its Play step an unfinished rewarded ad grants nothing. One that has already played
    // keeps its flags, and Finish reports the reward.
    CancelSteps({showing_->format, showing_->adUnitId}, StepKind::Play);
    Post(0, StepKind::Event, {}, [this] { Finish(); });
}

// Handlers run inside this call, without waiting for Advance. A tap before the ad is displayed is
// ignored.
void SimulatedAdNetwork::Click() {
    if (!isShowing() || !showing_->displayed) return;
    EventsOf(showing_->format)
        .clicked.Invoke(showing_->adUnitId, Info(showing_->format, showing_->adUnitId));
}

// Interstitial is also the answer when nothing shows, so check isShowing first.
MediationAdFormat SimulatedAdNetwork::showingKind() const {
    return showing_ ? showing_->format : MediationAdFormat::Interstitial;
}

std::string SimulatedAdNetwork::showingAdUnitId() const {
    return showing_ ? showing_->adUnitId : std::string();
}

// An ad waiting for display reports the full play time. Displayed at 10 with a playTime of 5, it
// ends at 15: at 12 this gives 3, and at 16 it gives 0.
double SimulatedAdNetwork::remaining() const {
    if (!showing_) return 0;
    if (!showing_->displayed) return settings_.playTime;
    return std::max(0.0, showing_->endsAt - now_);
}

// ---- banners and medium rectangles ----

SimulatedAdNetwork::Unit* SimulatedAdNetwork::FindView(MediationAdFormat format,
                                                       const std::string& adUnitId) {
    auto it = units_.find({format, adUnitId});
    // A destroyed view is still returned, since created stays true; callers that care check
    // destroyed.
    return it == units_.end() || !it->second.created ? nullptr : &it->second;
}

void SimulatedAdNetwork::Create(MediationAdFormat format, const std::string& adUnitId,
                                AdViewPosition position, const char* what) {
    RequireId(adUnitId, what);
    Key key{format, adUnitId};
    // Drops the earlier load or retry, which would otherwise complete the new view ahead of its
    // own latency.
    CancelSteps(key, StepKind::Load);
    Unit& u = units_[key];
    // Clears everything from an earlier life, including visibility, background and extras, so a
    // destroyed id becomes usable again and starts hidden.
    u = Unit{};
    u.created = true;
    u.position = position;
    u.state = UnitState::Loading;
    Post(Latency(), StepKind::Load, key, [this, key] { CompleteLoad(key); });
}

void SimulatedAdNetwork::Impression(MediationAdFormat format, const std::string& adUnitId) {
    EventsOf(format).revenuePaid.Invoke(adUnitId, Info(format, adUnitId, settings_.revenue));
}

void SimulatedAdNetwork::ShowView(MediationAdFormat format, const std::string& adUnitId,
                                  const char* what) {
    RequireId(adUnitId, what);
    Unit* u = FindView(format, adUnitId);
    const char* outcome = "shown";
    bool impression = false;
    if (!u) {
        outcome = "not created";
    } else if (u->destroyed) {
        outcome = "destroyed";
    } else {
        // Must be read before visible is set below. Showing a loaded view twice counts once;
        // hiding it and showing it again counts a second time.
        impression = !u->visible && u->state == UnitState::Ready;
        u->visible = true;
        if (u->state != UnitState::Ready) outcome = "shown once loaded";
    }
    ojson e = Entry("show");
    e["format"] = MediationAdFormatName(format);
    e["adUnitId"] = adUnitId;
    e["outcome"] = outcome;
    Record(std::move(e));
    if (impression) {
        // The impression is reported on the next pass, like every event.
        Post(0, StepKind::Event, {format, adUnitId},
             [this, format, adUnitId] { Impression(format, adUnitId); });
    }
}

void SimulatedAdNetwork::HideView(MediationAdFormat format, const std::string& adUnitId,
                                  const char* what) {
    RequireId(adUnitId, what);
    Unit* u = FindView(format, adUnitId);
    // Loading goes on while hidden, and the hide is journaled even when no such view exists.
    if (u) u->visible = false;
    ojson e = Entry("hide");
    e["format"] = MediationAdFormatName(format);
    e["adUnitId"] = adUnitId;
    Record(std::move(e));
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    Create(MediationAdFormat::Banner, adUnitId, position, "CreateBanner");
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
    RequireId(adUnitId, "SetBannerBackgroundColor");
    // Ignored before CreateBanner, and creating the banner again resets it, so set the color after
    // creating.
    if (Unit* u = FindView(MediationAdFormat::Banner, adUnitId)) u->background = color;
}

void SimulatedAdNetwork::SetBannerExtraParameter(const std::string& adUnitId,
                                                 const std::string& key, const std::string& value) {
    RequireId(adUnitId, "SetBannerExtraParameter");
    if (Unit* u = FindView(MediationAdFormat::Banner, adUnitId)) u->extras[key] = value;
}

void SimulatedAdNetwork::ShowBanner(const std::string& adUnitId) {
    ShowView(MediationAdFormat::Banner, adUnitId, "ShowBanner");
}

void SimulatedAdNetwork::HideBanner(const std::string& adUnitId) {
    HideView(MediationAdFormat::Banner, adUnitId, "HideBanner");
}

void SimulatedAdNetwork::DestroyBanner(const std::string& adUnitId) {
    RequireId(adUnitId, "DestroyBanner");
    if (Unit* u = FindView(MediationAdFormat::Banner, adUnitId)) {
        // The unit stays in the map, so a later ShowBanner is journaled as "destroyed" and not as
        // "not created".
        u->destroyed = true;
        u->visible = false;
        u->state = UnitState::Idle;
        CancelSteps({MediationAdFormat::Banner, adUnitId}, StepKind::Load);
    }
    ojson e = Entry("destroy");
    e["format"] = MediationAdFormatName(MediationAdFormat::Banner);
    e["adUnitId"] = adUnitId;
    Record(std::move(e));
}

void SimulatedAdNetwork::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    Create(MediationAdFormat::MRec, adUnitId, position, "CreateMRec");
}

void SimulatedAdNetwork::ShowMRec(const std::string& adUnitId) {
    ShowView(MediationAdFormat::MRec, adUnitId, "ShowMRec");
}

void SimulatedAdNetwork::HideMRec(const std::string& adUnitId) {
    HideView(MediationAdFormat::MRec, adUnitId, "HideMRec");
}

std::vector<SimulatedAdNetwork::AdView> SimulatedAdNetwork::adViews() const {
    std::vector<AdView> out;
    for (const auto& [key, u] : units_) {
        // Units of full-screen ads share this map but are not marked created, so they are skipped.
        // The result follows key order, format and then id, not creation order.
        if (!u.created || u.destroyed) continue;
        out.push_back({key.second, key.first, u.position, u.state == UnitState::Ready, u.visible,
                       u.background});
    }
    return out;
}

void SimulatedAdNetwork::ShowMediationDebugger() {
    Record(Entry("debugger"));
}

}  // namespace quill
