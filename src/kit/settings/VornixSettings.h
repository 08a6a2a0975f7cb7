#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quill {

// The kit's switches, service keys and ad unit ids for a build: the data asset
// content/resources/VornixSettings.json, read by field name. Loaded once per run and never
// written; a scenario's "settings" override single fields by their names ("useMax": false).
//
// Fields follow the asset's declaration order. Values shipped with the game live in the asset;
// the defaults here are the empty ones (text "", switches off), "2.7" for `version`.
//
// The last group configures the outside services this desktop build talks to instead of the
// phone's: the publisher-API dev server and the simulated ad network (`adNetwork`, read by
// services/mediation). Secret values (keys, the signing secret) never appear in messages.
class VornixSettings {
public:
    static constexpr const char* kAssetName = "VornixSettings";

    std::string version = "2.7";
    bool useATTPopup = false;
    bool usePushNotifications = false;
    bool useFacebook = false;
    std::string facebookGameID;
    bool useGameAnalytics = false;
    std::string gameAnalyticsIosGameKey;
    std::string gameAnalyticsIosSecretKey;
    std::string gameAnalyticsAndroidGameKey;
    std::string gameAnalyticsAndroidSecretKey;
    bool useTenjin = false;
    std::string tenjinApiKey;
    bool playLocalVideos = false;
    bool playRemoteVideos = false;
    bool useOgury = false;
    std::string oguryIOSAssetKey;
    std::string iOSThumbnailAdUnitId;
    std::string oguryAndroidAssetKey;
    std::string androidThumbnailAdUnitId;
    bool useOguryGdpr = false;
    bool useOrbwellGdpr = false;
    bool useMax = false;
    std::string maxSdkKey;
    std::string iOSInterstitialAdUnitId;
    std::string iOSStatiInterstitialAdUnitId;
    std::string iOSRewardedAdUnitId;
    std::string iOSBannerAdUnitId;
    std::string iOSBannerLeftAdUnitId;
    std::string iOSBannerRightAdUnitId;
    std::string iOSMrecAdUnitId;
    std::string androidInterstitialAdUnitId;
    std::string androidStaticInterstitialAdUnitId;
    std::string androidRewardedAdUnitId;
    std::string androidBannerAdUnitId;
    std::string androidBannerLeftAdUnitId;
    std::string androidBannerRightAdUnitId;
    std::string androidMrecAdUnitId;
    std::string androidInterstitialAdUnitId2;

    // Local services. The publisher API is `publisherApiHost` + ":" + `publisherApiPort`
    // (PublisherApiBase). The signing secret is `publisherApiSecret`, or the contents of
    // `publisherApiSecretFile` when that is set (absolute, relative to the content folder, or
    // "{data}/..." in the player's data folder; trailing white space dropped; readable by its
    // owner alone), read when the asset loads. A "{data}/" secret not made yet is a warning:
    // the game plays on, unsigned.
    std::string publisherApiHost;
    int publisherApiPort = 0;
    std::string publisherApiSecret;
    std::string publisherApiSecretFile;
    // The simulated ad network's own settings, checked by its loader.
    nlohmann::json adNetwork = nlohmann::json::object();
    // The attribution service (Adjust): the app token it starts with, and the revenue
    // forwarder's event tokens by its field names ("AdjustEventInterID", "nbRV1Token", ...),
    // used where the scene leaves a token empty.
    std::string adjustAppToken;
    nlohmann::json adjustEventTokens = nlohmann::json::object();

    // Where the values came from, for messages ("content/resources/VornixSettings.json").
    std::string source;

    // The asset with the run's overrides applied. The first call reads it; later calls return
    // the same object. Throws ContentError naming the file and every bad field (a missing
    // asset, unknown fields, values of the wrong kind, an unreadable secret file); nothing is
    // kept then, so the next call tries again.
    static const VornixSettings& Load();
    // Forgets the loaded asset (a fresh run, tests).
    static void Unload();

    // A run's `--publisher-api HOST:PORT`: sets the run's `publisherApiHost` ("http://HOST") and
    // `publisherApiPort` overrides, which an isolated run also uses. "" when set, else why the
    // text is refused (nothing set then): an empty host, a host holding ":" or "/", a port
    // outside 1..65535 or not all digits.
    static std::string NamePublisherApi(const std::string& hostPort);

    // Reads an asset's text; `source` names it in messages. Fields not in the text keep their
    // defaults. Overrides from RunSettings apply when `withOverrides` is set; the secret file is
    // read when `readSecret` is.
    static VornixSettings Parse(const std::string& text, const std::string& source,
                                bool withOverrides = true, bool readSecret = true);

    // A field by its name, as JSON. Throws std::out_of_range for a name the asset lacks.
    nlohmann::json Get(const std::string& field) const;
    // Every field name, in declaration order.
    static std::vector<std::string> FieldNames();

    // "http://127.0.0.1:8790", or the host alone when no port is set.
    std::string PublisherApiBase() const;
    // No publisher API in this run: no host, as an isolated run (Application::isolatedRun)
    // that names none of its own reads the shipped asset. Its clients then send nothing and
    // behave as after a failed request, quietly.
    bool PublisherApiOffline() const;
};

}  // namespace quill
