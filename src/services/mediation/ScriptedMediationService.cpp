/*
 * Implements the mediation service by writing down calls instead of reaching an ad network. The
 * setters, loads, shows and view calls go through Called, which appends a text line to `calls` and
 * then throws if that operation is listed in `throwing`. Ready checks answer from the `ready` set,
 * and Count and CallsOf search the record by prefix. No method here raises an event, so whoever
 * drives the object must invoke the events itself.
 */
#include "services/mediation/ScriptedMediationService.h"

#include <cstdio>
#include <stdexcept>

namespace quill {

namespace {
std::string Flag(bool b) {
    return b ? "true" : "false";
}
// %g drops trailing zeros, so a colour of 1, 0.5, 0, 1 reads "1 0.5 0 1". Four numbers of at most
// 13 characters and three spaces fit the buffer.
std::string ColorText(const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g %g %g %g", c.r, c.g, c.b, c.a);
    return buf;
}
}  // namespace

// Called("CreateBanner", {"b1", "TopLeft"}) records "CreateBanner(b1, TopLeft)". The line is
// stored before the throw, so a call scripted to fail still counts. `throwing` is matched against
// the bare operation name, without arguments.
void ScriptedMediationService::Called(const std::string& op, const std::vector<std::string>& args) {
    std::string text = op + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
    calls.push_back(text + ")");
    if (throwing.count(op)) throw std::runtime_error(op + " failed (scripted)");
}

size_t ScriptedMediationService::Count(const std::string& prefix) const {
    return CallsOf(prefix).size();
}

std::vector<std::string> ScriptedMediationService::CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    // Only a match at position 0 counts. "SetBanner" finds both the colour and the extra-parameter
    // calls; adding the bracket, as in "ShowBanner(", narrows the search to one operation, and an
    // empty prefix returns the whole record.
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

// The value is stored after Called, so a scripted failure leaves the old one in place. The other
// setters and InitializeSdk follow the same order.
void ScriptedMediationService::SetHasUserConsent(bool v) {
    Called("SetHasUserConsent", {Flag(v)});
    consent = v;
}
void ScriptedMediationService::SetIsAgeRestrictedUser(bool v) {
    Called("SetIsAgeRestrictedUser", {Flag(v)});
    ageRestricted = v;
}
void ScriptedMediationService::SetDoNotSell(bool v) {
    Called("SetDoNotSell", {Flag(v)});
    doNotSell = v;
}
void ScriptedMediationService::SetSdkKey(const std::string& key) {
    // The key itself stays out of the record, as it stays out of every log.
    Called("SetSdkKey", {key.empty() ? "" : "***"});
    // The field holds the real key, unlike the record.
    sdkKey = key;
}
void ScriptedMediationService::SetUserId(const std::string& id) {
    Called("SetUserId", {id});
    userId = id;
}
// Sets the flag at once but does not invoke sdkInitialized.
void ScriptedMediationService::InitializeSdk() {
    Called("InitializeSdk");
    initialized = true;
}

// Loading does not touch `ready`; the id has to be put there separately before the ready check
// returns true.
void ScriptedMediationService::LoadInterstitial(const std::string& id) {
    Called("LoadInterstitial", {id});
}
bool ScriptedMediationService::IsInterstitialReady(const std::string& id) const {
    return ready.count(id) > 0;
}
void ScriptedMediationService::ShowInterstitial(const std::string& id) {
    Called("ShowInterstitial", {id});
}
void ScriptedMediationService::LoadRewardedAd(const std::string& id) {
    Called("LoadRewardedAd", {id});
}
// Shares one set with interstitials, so an id listed there is ready for both formats. Ready checks
// leave no line in the record.
bool ScriptedMediationService::IsRewardedAdReady(const std::string& id) const {
    return ready.count(id) > 0;
}
void ScriptedMediationService::ShowRewardedAd(const std::string& id) {
    Called("ShowRewardedAd", {id});
}

// The position is recorded by name, and no banner state is kept: showing or hiding an id that was
// never created is simply recorded too.
void ScriptedMediationService::CreateBanner(const std::string& id, AdViewPosition p) {
    Called("CreateBanner", {id, AdViewPositionName(p)});
}
void ScriptedMediationService::SetBannerBackgroundColor(const std::string& id, const Color& c) {
    Called("SetBannerBackgroundColor", {id, ColorText(c)});
}
void ScriptedMediationService::SetBannerExtraParameter(const std::string& id,
                                                       const std::string& key,
                                                       const std::string& value) {
    Called("SetBannerExtraParameter", {id, key, value});
}
void ScriptedMediationService::ShowBanner(const std::string& id) {
    Called("ShowBanner", {id});
}
void ScriptedMediationService::HideBanner(const std::string& id) {
    Called("HideBanner", {id});
}
void ScriptedMediationService::DestroyBanner(const std::string& id) {
    Called("DestroyBanner", {id});
}
void ScriptedMediationService::CreateMRec(const std::string& id, AdViewPosition p) {
    Called("CreateMRec", {id, AdViewPositionName(p)});
}
void ScriptedMediationService::ShowMRec(const std::string& id) {
    Called("ShowMRec", {id});
}
void ScriptedMediationService::HideMRec(const std::string& id) {
    Called("HideMRec", {id});
}
void ScriptedMediationService::ShowMediationDebugger() {
    Called("ShowMediationDebugger");
}

}  // namespace quill
