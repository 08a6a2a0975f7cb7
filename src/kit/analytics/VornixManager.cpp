/*
 * Starts the ads and analytics services as two chains that finish independently. Mediation's start
 * event leads to the consent decision and then the ad units, either directly or through EndGDPR
 * once the panel is accepted. Tracking leads through the "IDs" event to the remote fetch, whose
 * values go out through the switch sink, so the sink must be installed before the fetch completes.
 * The stored "NeedGDPR" key carries the consent decision over to later launches.
 */
#include "kit/analytics/VornixManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "engine/store/PlayerPrefs.h"
#include "kit/ads/VornixMax.h"
#include "kit/analytics/GPDRpanelManager.h"
#include "kit/analytics/GameAnalyticsHelpers.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixFB.h"
#include "kit/analytics/VornixGdpr.h"
#include "kit/analytics/VornixRemoteConfig.h"
#include "services/Services.h"
#include "services/mediation/MediationService.h"

namespace quill {

namespace {

// Holds an empty function until SetSwitchSink is called; FetchComplete treats that like a missing
// gateway.
VornixManager::SwitchSink& sink() {
    static auto* s = new VornixManager::SwitchSink();  // read by callbacks late in teardown
    return *s;
}

// The service's consent flags, in the three calls the bootstrap always makes together.
void TellConsent(bool consent, bool doNotSell) {
    IMediationService& service = MediationService::Get();
    service.SetHasUserConsent(consent);
    service.SetIsAgeRestrictedUser(false);
    service.SetDoNotSell(doNotSell);
}

}  // namespace

// Every default is a number, as FetchComplete requires. The keys are the same ten as in
// SwitchOrder, in another order; a switch added only here would be registered but never copied to
// the gateway.
const std::vector<std::pair<std::string, RemoteConfigHelpers::Json>>& VornixManager::Defaults() {
    static const std::vector<std::pair<std::string, RemoteConfigHelpers::Json>> defaults = {
        {"StaticInterTest", 0.0},     {"ShowAdLoadingPanel", 0.0}, {"TimeToShowInter", 0.0},
        {"ShowSecondInter", 1.0},     {"ShowFirstInter", 1.0},     {"ShowAdOnPause", 1.0},
        {"ShowLeftRightBanner", 1.0}, {"ShowNewRvButton", 0.0},    {"ShowAdOnExit", 1.0},
        {"HideBanner", 1.0},
    };
    return defaults;
}

const std::vector<std::string>& VornixManager::SwitchOrder() {
    static const std::vector<std::string> order = {
        "ShowAdLoadingPanel",  "ShowFirstInter",  "ShowAdOnPause",   "ShowSecondInter",
        "ShowLeftRightBanner", "ShowNewRvButton", "StaticInterTest", "ShowAdOnExit",
        "TimeToShowInter",     "HideBanner",
    };
    return order;
}

void VornixManager::SetSwitchSink(SwitchSink s) {
    sink() = std::move(s);
}

// ---- lifecycle ----

void VornixManager::Awake() {
    // A later copy returns before touching the ad settings, and only this component is destroyed,
    // not its game object.
    if (_instance) {
        Destroy(this);
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
    VornixMax::LoadAdSettings();
}

void VornixManager::Start() {
    settings = VornixSettings::Load();
    // Comes before FinishTracking, which asks whether Adjust is initialized to decide if it must
    // wait for the ad id.
    StartAdjust(settings);
    if (settings.useMax) {
        // Ours first, so consent is settled before the wrapper's own handler runs.
        MediationService::Get();  // made now if it is not yet
        std::shared_ptr<IMediationService> service = MediationService::Current();
        // Only a weak reference is kept, so this component does not prolong the service's life.
        service_ = service;
        // The handler captures a Ref rather than a bare pointer, so an event arriving after this
        // component is gone finds null and does nothing.
        sdkHandler_ = service->sdkInitialized.Add(
            [self = Ref<VornixManager>(this)](const MediationSdkConfiguration& config) {
                if (VornixManager* manager = self.get()) manager->MaxIniCallback(config);
            });
        VornixMax::StartMediation();
    }
    FinishTracking();
}

void VornixManager::OnDestroy() {
    // Nothing to remove when the service has already gone or no handler was added (id 0, as when
    // useMax is off).
    if (auto service = service_.lock(); service && sdkHandler_)
        service->sdkInitialized.Remove(sdkHandler_);
    sdkHandler_ = 0;
    // The ids are compared so that destroying a duplicate does not clear the live instance.
    if (_instance.rawId() == GetInstanceID()) _instance = nullptr;
}

// ---- start-up ----

void VornixManager::StartAdjust(const VornixSettings& s) {
    IAdjust& adjust = Services::Adjust();
    if (s.adjustAppToken.empty() || adjust.IsInitialized()) return;
    AdjustConfig config;
    config.appToken = s.adjustAppToken;
    adjust.Initialize(config);
}

void VornixManager::FinishTracking() {
    GameAnalyticsHelpers::Initialize();
    VornixApiAnalytics::Initialize();
    IAdjust& adjust = Services::Adjust();
    // With no token Adjust is not initialized, so the report goes out at once instead of waiting
    // for an id that would not come. The callback ignores its argument because ReportIdsAndFetch
    // asks the service for the id again.
    if (adjust.IsInitialized() && adjust.GetAdid().empty()) {
        // The service names the device a moment after it starts.
        adjust.GetAdidAsync([](const std::string&) { ReportIdsAndFetch(); });
        return;
    }
    ReportIdsAndFetch();
}

void VornixManager::ReportIdsAndFetch() {
    nlohmann::json ids = nlohmann::json::object();
    ids["AdjustID"] = Services::Adjust().GetAdid();
    ids["MaxID"] = Application::deviceUniqueIdentifier();
    VornixAnalytics::NewDesignEvent("IDs", ids, 0.0f);
    InitializeSocial();
    // The callback may come after the manager was destroyed. By this point the event has been sent
    // and the social service started; only the fetch is lost.
    if (!_instance)
        throw std::runtime_error("VornixManager: no instance to fetch the remote values");
    _instance->loadRemoteVar();
}

void VornixManager::loadRemoteVar() {
    // Registered before the fetch because FetchComplete reads all ten keys and throws on the first
    // that is not a number.
    VornixRemoteConfig::SetDefaultValues(Defaults());
    VornixRemoteConfig::FetchValues(FetchComplete);
}

void VornixManager::FetchComplete() {
    SwitchSink& write = sink();
    for (const std::string& key : SwitchOrder()) {
        const RemoteConfigHelpers::Json value = VornixRemoteConfig::GetValueByKey(key);
        if (!value.is_number())
            throw std::invalid_argument("remote value \"" + key +
                                        "\" is not a number: " + value.dump());
        const double number = value.get<double>();
        // Only exactly 1 switches a bool on: 1.0 gives true, while 0.0, 0.5 and 2.0 give false.
        // "TimeToShowInter" keeps its number, so 30 arrives as 30.0f.
        const SwitchValue v =
            key == "TimeToShowInter" ? SwitchValue(float(number)) : SwitchValue(number == 1.0);
        // The emptiness test comes first, since calling an empty std::function would throw
        // std::bad_function_call instead of the error naming the key.
        if (!write || !write(key, v))
            throw std::runtime_error("no ad gateway (ConfigManager) to copy \"" + key + "\" into");
    }
    // Exactly one of them loads, as StaticInterTest chose.
    VornixMax::InitializeInterstitialAds2();
    VornixMax::InitializeStaticInterstitialAds();
}

// ---- consent ----

void VornixManager::MaxIniCallback(const MediationSdkConfiguration& sdkConfiguration) {
    Debug::Log("OnSdkInitializedEvent Max");
    // Only the key's presence counts, not its value: once a decision is stored, later launches
    // skip the switch and the consent calls and go straight to the ad units.
    if (!PlayerPrefs::HasKey("NeedGDPR")) {
        switch (sdkConfiguration.consentDialogState) {
            case ConsentDialogState::DoesNotApply:
                PlayerPrefs::SetInt("NeedGDPR", 0);
                break;
            case ConsentDialogState::Applies:
                // Nothing is stored before the player answers, so closing the app with the panel
                // open leaves "NeedGDPR" unset and the next launch decides again.
                if (settings.useOrbwellGdpr) {
                    Debug::Log("Show Orbwell user consent dialog");
                    ShowConsentPanel(*this);
                    return;  // the ad units wait for EndGDPR
                }
                // Without the kit's panel the question is recorded as needed but unanswered, and
                // the service is told there is no consent.
                PlayerPrefs::SetInt("GDPRAnswered", 0);
                PlayerPrefs::SetInt("NeedGDPR", 1);
                TellConsent(false, true);
                return;  // no ad units this run
            case ConsentDialogState::Unknown:
                break;  // asked again next launch
        }
        // Reached for DoesNotApply and Unknown only, as both Applies paths return above. Unknown
        // stores no key, yet the ad units still start in this run.
        TellConsent(true, false);
    }
    VornixMax::InitializeAds();
}

// Completes what MaxIniCallback left open when it showed the panel. The service hears of the
// consent before the ad units start.
void VornixManager::EndGDPR() {
    PlayerPrefs::SetInt("GDPRAnswered", 1);
    PlayerPrefs::SetInt("NeedGDPR", 1);
    TellConsent(true, false);
    VornixMax::InitializeAds();
}

// ---- the consent panel and the social service ----

void VornixManager::ShowConsentPanel(VornixManager& manager) {
    VornixGdpr* gdpr = VornixGdpr::instance();
    if (!gdpr) {
        Debug::LogError(
            "VornixManager: no consent panel (VornixGdpr) in the first scene; ads "
            "wait for a consent that cannot be given this run");
        return;
    }
    gdpr->ShowGDPR();  // wakes the panel's controller
    // Looked up only now because activating the panel is what wakes the controller.
    GPDRpanelManager* panel = GPDRpanelManager::instance();
    if (!panel) {
        Debug::LogError(
            "VornixManager: the consent panel has no GPDRpanelManager; ads wait for "
            "a consent that cannot be given this run");
        return;
    }
    // The panel may outlive this manager, so the listener holds a Ref and checks it before calling
    // EndGDPR.
    panel->ValidateCallback.AddListener([self = Ref<VornixManager>(&manager)] {
        if (VornixManager* m = self.get()) m->EndGDPR();
    });
}

void VornixManager::InitializeSocial() {
    VornixFB::InitializeFacebook();
}

namespace {
// Registers the type during static initialization. The strings are separate from the C++
// identifiers, so renaming a member in code does not rename it here.
Registration<VornixManager, Behaviour> vornixManagerType("VornixManager", [](auto& t) {
    t.StaticField("_instance", &VornixManager::_instance);
    t.Method("EndGDPR", &VornixManager::EndGDPR);
    t.Method("loadRemoteVar", &VornixManager::loadRemoteVar);
});
}  // namespace

}  // namespace quill
