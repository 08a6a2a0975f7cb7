/*
 * Fills a VornixSettings from the asset's JSON through one table that pairs each key with a member
 * pointer; parsing, run overrides, Get and FieldNames all work from that table. Load hands the
 * asset text to Parse once and keeps the result in a shared holder until Unload. Parse gathers
 * field problems into one list and throws them together, touching the secret file only when the
 * list is still empty. NamePublisherApi changes no settings object: it leaves overrides in
 * RunSettings, so it must run before Load builds the kept one.
 */
#include "kit/settings/VornixSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonError.h"
#include "engine/runner/RunSettings.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"

namespace quill {

namespace {

using json = nlohmann::json;
using Member = std::variant<bool VornixSettings::*, int VornixSettings::*,
                            std::string VornixSettings::*, json VornixSettings::*>;

// One row of the table. The variant alternative follows from the member's declared type and
// decides which JSON kind Assign accepts.
struct FieldDef {
    const char* name;
    Member member;
    bool secret = false;  // its value never shows in a message
};

// The member's own name is stringized into the JSON key, so renaming a member also renames the key
// that the asset and scenario settings must use.
#define VS_FIELD(f)            \
    FieldDef {                 \
#f, &VornixSettings::f \
    }
#define VS_SECRET(f)                 \
    FieldDef {                       \
#f, &VornixSettings::f, true \
    }

// A member without a row here cannot be set: its key in the asset is reported as unknown. `source`
// has no row because Parse fills it directly. Row order is the order of FieldNames and of override
// errors.
const std::vector<FieldDef>& Defs() {
    static const std::vector<FieldDef> defs = {
        VS_FIELD(version),
        VS_FIELD(useATTPopup),
        VS_FIELD(usePushNotifications),
        VS_FIELD(useFacebook),
        VS_FIELD(facebookGameID),
        VS_FIELD(useGameAnalytics),
        VS_SECRET(gameAnalyticsIosGameKey),
        VS_SECRET(gameAnalyticsIosSecretKey),
        VS_SECRET(gameAnalyticsAndroidGameKey),
        VS_SECRET(gameAnalyticsAndroidSecretKey),
        VS_FIELD(useTenjin),
        VS_SECRET(tenjinApiKey),
        VS_FIELD(playLocalVideos),
        VS_FIELD(playRemoteVideos),
        VS_FIELD(useOgury),
        VS_SECRET(oguryIOSAssetKey),
        VS_FIELD(iOSThumbnailAdUnitId),
        VS_SECRET(oguryAndroidAssetKey),
        VS_FIELD(androidThumbnailAdUnitId),
        VS_FIELD(useOguryGdpr),
        VS_FIELD(useOrbwellGdpr),
        VS_FIELD(useMax),
        VS_SECRET(maxSdkKey),
        VS_FIELD(iOSInterstitialAdUnitId),
        VS_FIELD(iOSStatiInterstitialAdUnitId),
        VS_FIELD(iOSRewardedAdUnitId),
        VS_FIELD(iOSBannerAdUnitId),
        VS_FIELD(iOSBannerLeftAdUnitId),
        VS_FIELD(iOSBannerRightAdUnitId),
        VS_FIELD(iOSMrecAdUnitId),
        VS_FIELD(androidInterstitialAdUnitId),
        VS_FIELD(androidStaticInterstitialAdUnitId),
        VS_FIELD(androidRewardedAdUnitId),
        VS_FIELD(androidBannerAdUnitId),
        VS_FIELD(androidBannerLeftAdUnitId),
        VS_FIELD(androidBannerRightAdUnitId),
        VS_FIELD(androidMrecAdUnitId),
        VS_FIELD(androidInterstitialAdUnitId2),
        VS_FIELD(publisherApiHost),
        VS_FIELD(publisherApiPort),
        VS_SECRET(publisherApiSecret),
        VS_FIELD(publisherApiSecretFile),
        VS_FIELD(adNetwork),
        VS_SECRET(adjustAppToken),
        VS_FIELD(adjustEventTokens),
    };
    return defs;
}

#undef VS_FIELD
#undef VS_SECRET

// Exact, case-sensitive match. The pointer stays valid after the call because the table is static
// and const.
const FieldDef* FindDef(const std::string& name) {
    for (const auto& s : Defs())
        if (name == s.name) return &s;
    return nullptr;
}

// How a value is named in a message: its JSON kind, never a secret's text.
std::string Shown(const json& v, bool secret) {
    // Returns before the value is dumped, so a key given as a number reads just "a number".
    if (secret) return std::string("a ") + v.type_name();
    std::string text = v.dump();
    // Counts bytes: a 50-byte dump becomes its first 37 plus three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Stores `v` into the field, or returns why it cannot.
std::string Assign(VornixSettings& s, const FieldDef& def, const json& v) {
    // The lambda is compiled once per member type, and `if constexpr` drops the branches whose
    // assignment would not fit that type. A refused value leaves the field as it was.
    return std::visit(
        [&](auto member) -> std::string {
            using M = std::remove_reference_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<M, bool>) {
                if (!v.is_boolean()) return "expected true or false, got " + Shown(v, def.secret);
                s.*member = v.get<bool>();
            } else if constexpr (std::is_same_v<M, int>) {
                // A JSON 2.0 is held as a floating-point number and is refused, as is a quoted
                // "8080".
                if (!v.is_number_integer())
                    return "expected a whole number, got " + Shown(v, def.secret);
                s.*member = v.get<int>();
            } else if constexpr (std::is_same_v<M, std::string>) {
                if (!v.is_string()) return "expected text, got " + Shown(v, def.secret);
                s.*member = v.get<std::string>();
            } else {
                if (!v.is_object()) return "expected an object, got " + Shown(v, def.secret);
                // Stored whole; the keys inside the object are not checked here.
                s.*member = v;
            }
            return "";
        },
        def.member);
}

// Returns a copy as JSON. Unlike Shown it hides nothing, so a secret's text comes back in full and
// must not go into a message.
json Read(const VornixSettings& s, const FieldDef& def) {
    return std::visit([&](auto member) { return json(s.*member); }, def.member);
}

// Checks that tie fields together; `at` says where a bad value came from.
void CheckValues(const VornixSettings& s, std::vector<std::string>& errors) {
    // Port 0 passes because PublisherApiBase takes it as "no port"; 65536 is reported.
    if (s.publisherApiPort < 0 || s.publisherApiPort > 65535)
        errors.push_back("field \"publisherApiPort\": " + std::to_string(s.publisherApiPort) +
                         " is not a port (0 to 65535)");
}

void ReadSecretFile(VornixSettings& s, std::vector<std::string>& errors) {
    // With no file named, a `publisherApiSecret` given directly stays in force.
    if (s.publisherApiSecretFile.empty()) return;
    // The player's data folder holds a secret only once `make play` (or the player) made one;
    // until then signed requests are refused, as with a wrong secret, and the game plays on.
    if (s.publisherApiSecretFile.rfind("{data}/", 0) == 0 &&
        !std::filesystem::exists(ContentLoader::SecretPath(s.publisherApiSecretFile))) {
        Debug::LogWarning("VornixSettings: no publisher-API secret at " +
                          ContentLoader::SecretPath(s.publisherApiSecretFile).string() +
                          " (make play makes one); requests to the publisher API go unsigned");
        return;
    }
    // Text from the file replaces any `publisherApiSecret` set directly; without text that value
    // is left alone.
    if (auto text = ContentLoader::ReadSecretFile(s.publisherApiSecretFile,
                                                  "publisherApiSecretFile", errors))
        s.publisherApiSecret = std::move(*text);
}

// A function-local static is built on first use, so it does not depend on the order of static
// initialisation. Null means nothing is loaded.
std::unique_ptr<VornixSettings>& Loaded() {
    static std::unique_ptr<VornixSettings> loaded;
    return loaded;
}

// Gives each problem its own line with the source in front, and no line break after the last.
std::string JoinErrors(const std::string& source, const std::vector<std::string>& errors) {
    std::string msg;
    for (const auto& e : errors) msg += (msg.empty() ? "" : "\n") + source + ": " + e;
    return msg;
}

}  // namespace

VornixSettings VornixSettings::Parse(const std::string& text, const std::string& source,
                                     bool withOverrides, bool readSecret) {
    VornixSettings s;
    s.source = source;
    // Read in file order, so problems are listed as they appear.
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    // The parse call is told not to throw, so malformed text arrives here as a discarded value.
    if (doc.is_discarded())
        throw ContentError(source + ": not valid JSON: " + JsonError::Why(text));
    if (!doc.is_object()) throw ContentError(source + ": must be an object of fields");

    std::vector<std::string> errors;
    for (const auto& [name, value] : doc.items()) {
        const FieldDef* def = FindDef(name);
        if (!def) {
            errors.push_back("unknown field \"" + name + "\"");
            continue;
        }
        // `doc` is an ordered_json while the fields take plain json, so the value is written out
        // and parsed again to convert it.
        std::string why = Assign(s, *def, json::parse(value.dump()));
        if (!why.empty()) errors.push_back("field \"" + name + "\": " + why);
    }
    if (withOverrides) {
        // Runs after the asset's fields so that an override wins. The loop walks the table, not
        // the overrides, so an override whose name has no row is passed over silently.
        for (const auto& def : Defs()) {
            const json* v = RunSettings::Find(def.name);
            if (!v) continue;
            std::string why = Assign(s, def, *v);
            if (!why.empty())
                errors.push_back("field \"" + std::string(def.name) +
                                 "\" (scenario setting): " + why);
        }
    }
    // Comes after the overrides so that it judges the final port, whichever side set it.
    CheckValues(s, errors);
    // Must follow the overrides, since one of them may name the secret file.
    if (errors.empty() && readSecret) ReadSecretFile(s, errors);
    if (!errors.empty()) throw ContentError(JoinErrors(source, errors));
    return s;
}

namespace {

bool IsolatedFromTheShippedAddress() {
    // The shipped address is where `make play` runs its dev server; whatever else listens
    // there must not change a scenario's outcome. A run's own settings, or content of its own
    // (a test's, pointing at the server it started), name addresses it means.
    if (!Application::isolatedRun) return false;
    // Naming either the host or the port is enough to keep the configured address.
    if (RunSettings::Has("publisherApiHost") || RunSettings::Has("publisherApiPort")) return false;
    // Compares the folders themselves rather than their spelling, so a link to the shipped folder
    // counts as the same. With the error code passed, a failed lookup gives false instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::equivalent(ContentLoader::ContentRoot(),
                                       ContentLoader::ShippedContentRoot(), ec);
}

}  // namespace

// The reference is to the shared object and dangles after Unload, so fetch it again rather than
// keep it.
const VornixSettings& VornixSettings::Load() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    const std::string source = std::string("content/resources/") + kAssetName + ".json";
    auto text = Resources::LoadText(kAssetName);
    if (!text) throw ContentError(source + ": missing; the kit has no settings");
    if (IsolatedFromTheShippedAddress()) {
        // No publisher API, so no secret to sign with either.
        VornixSettings s = Parse(*text, source, true, false);
        // Cleared after Parse because Parse has just filled them from the asset. The empty host is
        // what PublisherApiOffline tests; the zero port makes PublisherApiBase return "" rather
        // than a bare ":port".
        s.publisherApiHost.clear();
        s.publisherApiPort = 0;
        loaded = std::make_unique<VornixSettings>(std::move(s));
        return *loaded;
    }
    loaded = std::make_unique<VornixSettings>(Parse(*text, source));
    return *loaded;
}

bool VornixSettings::PublisherApiOffline() const {
    return publisherApiHost.empty();
}

void VornixSettings::Unload() {
    Loaded().reset();
}

// Looks in the table only, so "source" throws although it is a public member.
json VornixSettings::Get(const std::string& field) const {
    const FieldDef* def = FindDef(field);
    if (!def) throw std::out_of_range("VornixSettings has no field \"" + field + "\"");
    return Read(*this, *def);
}

std::vector<std::string> VornixSettings::FieldNames() {
    std::vector<std::string> out;
    for (const auto& s : Defs()) out.push_back(s.name);
    return out;
}

std::string VornixSettings::NamePublisherApi(const std::string& hostPort) {
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos) return "expected HOST:PORT, e.g. 127.0.0.1:8080";
    const std::string host = hostPort.substr(0, colon), port = hostPort.substr(colon + 1);
    if (host.empty()) return "no host before the ':'";
    if (host.find_first_of(":/") != std::string::npos)
        return "the host is a name or an address alone, without a scheme or a path";
    // Five digits at most keep std::stoi within int: 99999 converts and then fails the range
    // check.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "the port must be a number from 1 to 65535";
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) return "the port must be a number from 1 to 65535";
    RunSettings::Set("publisherApiHost", "http://" + host);
    RunSettings::Set("publisherApiPort", number);
    return "";
}

std::string VornixSettings::PublisherApiBase() const {
    if (publisherApiPort == 0) return publisherApiHost;
    return publisherApiHost + ":" + std::to_string(publisherApiPort);
}

}  // namespace quill
