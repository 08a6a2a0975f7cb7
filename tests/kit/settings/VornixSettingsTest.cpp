/*
 * Checks how settings are built from a JSON asset: defaults, type errors, overrides from the run,
 * the publisher API address and the secret that goes with it. Some tests go through Load, which
 * reads the asset in the content folder and lays the run's own settings over it, while others hand
 * a text to Parse. Loaded settings and run settings are shared by the whole process, so after a
 * successful load a changed input counts only once the old settings have been dropped. Broken
 * input is expected as a ContentError that names the file and the field but does not quote a
 * secret.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../KitTestContent.h"
#include "engine/core/Application.h"
#include "engine/runner/RunSettings.h"
#include "engine/scene/ContentLoader.h"
#include "kit/settings/VornixSettings.h"

namespace quill::test {
namespace {

using json = nlohmann::json;

// Both stores are static, so they are emptied before and after each test. Without that, a port or
// a loaded asset from one test would decide the result of the next.
class VornixSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunSettings::Clear();
        VornixSettings::Unload();
    }
    void TearDown() override {
        RunSettings::Clear();
        VornixSettings::Unload();
    }
};

// Characters pass through unsigned char because the <cctype> functions are undefined for negative
// values, which a plain char can hold. An empty text gives true, so check the length as well.
bool AllOf(const std::string& s, int (*pred)(int)) {
    return std::all_of(s.begin(), s.end(), [&](unsigned char c) { return pred(c) != 0; });
}

// Leaves the file readable and writable by its owner alone, since a load refuses a secret that
// others can read. The stream is a temporary that closes at the end of its statement, so the text
// is on file before the permissions are replaced.
void WritePrivate(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Test runs are isolated: the shipped address is where `make play` runs its dev server, and
// whatever listens there must not reach a test.
TEST_F(VornixSettingsTest, AnIsolatedRunHasNoPublisherApiUnlessItNamesOne) {
    // The rest of the test only means something in an isolated run. ASSERT stops here if an
    // earlier test left the flag off.
    ASSERT_TRUE(Application::isolatedRun);
    EXPECT_TRUE(VornixSettings::Load().PublisherApiOffline());
    EXPECT_EQ(VornixSettings::Load().PublisherApiBase(), "");
    // The settings loaded above were built without a port. They are dropped so that the next Load
    // takes in the one set below.
    VornixSettings::Unload();
    // A port alone is enough to name a server: the host was not set here, and the address still
    // comes out with 127.0.0.1.
    RunSettings::Set("publisherApiPort", 18181);
    EXPECT_EQ(VornixSettings::Load().PublisherApiBase(), "http://127.0.0.1:18181");
}

// A player's run reads the secret `make play` made in the data folder, and without it plays
// on unsigned.
TEST_F(VornixSettingsTest, APlayersRunSignsWithTheDataFoldersSecret) {
    // The flag is static and other tests assert that it is true, so it has to be set back before
    // this test ends.
    Application::isolatedRun = false;
    const auto secret = Application::persistentDataPath() / "publisher-api.secret";
    // A file left in the data folder would defeat the first half of the test. Removing one that
    // does not exist is not an error.
    std::filesystem::remove(secret);
    EXPECT_EQ(VornixSettings::Load().publisherApiSecret, "");
    // Having no secret does not put the run offline: it still has a server to call, only nothing
    // to sign with.
    EXPECT_FALSE(VornixSettings::Load().PublisherApiOffline());
    VornixSettings::Unload();
    // The file ends in a newline that the expected value below does not have, so reading the
    // secret must strip it.
    WritePrivate(secret, "014a09afdb699757\n");
    // The flag and the file are put back before the checks. Both expected values must therefore
    // have been settled during Load, not looked up again when asked for.
    const VornixSettings& s = VornixSettings::Load();
    Application::isolatedRun = true;
    std::filesystem::remove(secret);
    EXPECT_EQ(s.PublisherApiBase(), "http://127.0.0.1:8080");
    EXPECT_EQ(s.publisherApiSecret, "014a09afdb699757");
}

TEST_F(VornixSettingsTest, ShippedAssetLoadsAndPointsAtTheLocalDevServer) {
    // The secret goes into the data folder first because Parse, not only Load, picks it up from
    // there; the length check further down relies on it.
    const auto secret = Application::persistentDataPath() / "publisher-api.secret";
    WritePrivate(secret, "fedcba9876543210\n");
    std::ifstream in(ContentLoader::ContentRoot() / "resources/VornixSettings.json");
    // The empty braces stand for the end-of-stream iterator, so this reads the whole file. A file
    // that cannot be opened gives an empty text instead of an exception.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const VornixSettings s =
        VornixSettings::Parse(text, "content/resources/VornixSettings.json", false);
    // By now the secret is in `s`, so the file can go before the checks and does not stay behind
    // for other tests.
    std::filesystem::remove(secret);
    EXPECT_EQ(s.source, "content/resources/VornixSettings.json");
    EXPECT_EQ(s.version, "2.7");
    EXPECT_TRUE(s.useMax);
    // Every unit the wrapper reads is configured.
    for (const char* f :
         {"androidInterstitialAdUnitId", "androidInterstitialAdUnitId2",
          "androidStaticInterstitialAdUnitId", "androidRewardedAdUnitId", "androidBannerAdUnitId",
          "androidBannerLeftAdUnitId", "androidBannerRightAdUnitId", "androidMrecAdUnitId"})
        EXPECT_FALSE(s.Get(f).get<std::string>().empty()) << f;
    // The two keys whose form the kit fixes.
    EXPECT_EQ(s.maxSdkKey.size(), 86u);
    // The lambda takes unsigned char for the same reason as AllOf, and it is written out because
    // '-' and '_' are allowed besides letters and digits.
    EXPECT_TRUE(std::all_of(s.maxSdkKey.begin(), s.maxSdkKey.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    }));
    EXPECT_EQ(s.tenjinApiKey.size(), 32u);
    EXPECT_TRUE(std::all_of(s.tenjinApiKey.begin(), s.tenjinApiKey.end(),
                            [](unsigned char c) { return std::isdigit(c) || std::isupper(c); }));
    // rfind with position 0 can only match at the very start, so this is a prefix test. The port
    // is left open here and checked on the next line.
    EXPECT_EQ(s.PublisherApiBase().rfind("http://127.0.0.1:", 0), 0u) << s.PublisherApiBase();
    EXPECT_GT(s.publisherApiPort, 0);
    // Sixteen is the length of the secret written above without its newline.
    EXPECT_EQ(s.publisherApiSecret.size(), 16u);
    EXPECT_TRUE(AllOf(s.publisherApiSecret, std::isalnum));
    // value() falls back to an empty text when the key is absent, so a missing key shows up as a
    // failed comparison and not as an exception.
    EXPECT_EQ(s.adNetwork.value("consentDialogState", ""), "DoesNotApply");
}

TEST_F(VornixSettingsTest, FieldsKeepTheAssetsDeclarationOrderAndReadByName) {
    // The asset's fields as the kit declares them, then the local-service group.
    const std::vector<std::string> declared = {"version",
                                               "useATTPopup",
                                               "usePushNotifications",
                                               "useFacebook",
                                               "facebookGameID",
                                               "useGameAnalytics",
                                               "gameAnalyticsIosGameKey",
                                               "gameAnalyticsIosSecretKey",
                                               "gameAnalyticsAndroidGameKey",
                                               "gameAnalyticsAndroidSecretKey",
                                               "useTenjin",
                                               "tenjinApiKey",
                                               "playLocalVideos",
                                               "playRemoteVideos",
                                               "useOgury",
                                               "oguryIOSAssetKey",
                                               "iOSThumbnailAdUnitId",
                                               "oguryAndroidAssetKey",
                                               "androidThumbnailAdUnitId",
                                               "useOguryGdpr",
                                               "useOrbwellGdpr",
                                               "useMax",
                                               "maxSdkKey",
                                               "iOSInterstitialAdUnitId",
                                               "iOSStatiInterstitialAdUnitId",
                                               "iOSRewardedAdUnitId",
                                               "iOSBannerAdUnitId",
                                               "iOSBannerLeftAdUnitId",
                                               "iOSBannerRightAdUnitId",
                                               "iOSMrecAdUnitId",
                                               "androidInterstitialAdUnitId",
                                               "androidStaticInterstitialAdUnitId",
                                               "androidRewardedAdUnitId",
                                               "androidBannerAdUnitId",
                                               "androidBannerLeftAdUnitId",
                                               "androidBannerRightAdUnitId",
                                               "androidMrecAdUnitId",
                                               "androidInterstitialAdUnitId2",
                                               "publisherApiHost",
                                               "publisherApiPort",
                                               "publisherApiSecret",
                                               "publisherApiSecretFile",
                                               "adNetwork",
                                               "adjustAppToken",
                                               "adjustEventTokens"};
    // Comparing whole vectors fixes the order as well as the names. A field added to the settings
    // has to be added to this list at the same place.
    EXPECT_EQ(VornixSettings::FieldNames(), declared);

    // An empty asset gives the defaults: "2.7", empty texts, switches off.
    VornixSettings empty = VornixSettings::Parse("{}", "test.json");
    // The type of each default decides what counts as empty: false for a switch, no characters for
    // a text, 0 for a number, no members for an object. A null or a list would fail in the last
    // branch.
    for (const auto& name : declared) {
        json v = empty.Get(name);
        SCOPED_TRACE(name);
        // The version has to be tested first, because it is a text whose default is not empty.
        if (name == "version")
            EXPECT_EQ(v, "2.7");
        else if (v.is_boolean())
            EXPECT_FALSE(v.get<bool>());
        else if (v.is_string())
            EXPECT_EQ(v, "");
        else if (v.is_number())
            EXPECT_EQ(v, 0);
        else
            EXPECT_TRUE(v.is_object() && v.empty());
    }
    // A misspelled name throws instead of giving back a null that a caller could take for an unset
    // field.
    EXPECT_THROW(empty.Get("useMaxx"), std::out_of_range);

    // Every field reads back by name what the text said.
    json all = json::object();
    // Each field gets a value that differs from its default, chosen by the default's type:
    // maxSdkKey becomes "maxSdkKey-value", a switch becomes true and the port 4242. Carrying the
    // name in the text shows when two text fields are mixed up.
    for (const auto& name : declared) {
        json d = empty.Get(name);
        all[name] = d.is_boolean()  ? json(true)
                    : d.is_string() ? json(name + "-value")
                    : d.is_number() ? json(4242)
                                    : json{{"fillRate", 0.5}};
    }
    // The loop has put "publisherApiSecretFile-value" here, which would be taken as the path of a
    // file to read the secret from. A file that cannot be read is an error, so this field gets a
    // value of its own.
    all["publisherApiSecretFile"] = "";
    VornixSettings full = VornixSettings::Parse(all.dump(), "test.json", false);
    for (const auto& name : declared) EXPECT_EQ(full.Get(name), all[name]) << name;
}

// One broken asset and the complaint it must cause. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits.
struct BadAsset {
    const char* name;
    const char* text;
    const char* message;  // a fragment the error must hold
};
// GoogleTest finds this by its argument type and prints the case's name in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.name;
}

const BadAsset kBadAssets[] = {
    {"NotJson", R"({"useMax": )", "Bad.json: not valid JSON"},
    {"NotAnObject", R"([1, 2])", "Bad.json: must be an object of fields"},
    {"UnknownField", R"({"useMaxx": true})", "Bad.json: unknown field \"useMaxx\""},
    {"BoolAsText", R"({"useMax": "yes"})",
     "Bad.json: field \"useMax\": expected true or false, got \"yes\""},
    {"TextAsNumber", R"({"androidRewardedAdUnitId": 12})",
     "Bad.json: field \"androidRewardedAdUnitId\": expected text, got 12"},
    {"NumberTooLarge", "{\n \"publisherApiPort\": 1e400}",
     "Bad.json: not valid JSON: line 2, column 22: number overflow parsing '1e400'"},
    {"PortAsFraction", R"({"publisherApiPort": 80.5})",
     "Bad.json: field \"publisherApiPort\": expected a whole number"},
    {"PortOutOfRange", R"({"publisherApiPort": 70000})",
     "Bad.json: field \"publisherApiPort\": 70000 is not a port"},
    {"NetworkNotAnObject", R"({"adNetwork": 3})",
     "Bad.json: field \"adNetwork\": expected an object"},
    {"TwoBadFieldsBothNamed", R"({"useMax": 1, "useFacebook": null})",
     "field \"useMax\": expected true or false, got 1\nBad.json: field \"useFacebook\""},
};

// Needs no clearing of shared state, since its cases only hand a text to Parse.
class BadVornixSettings : public ::testing::TestWithParam<BadAsset> {};

TEST_P(BadVornixSettings, NameTheFileAndTheField) {
    try {
        // FAIL returns from the test when nothing is thrown. An exception of another type is not
        // caught below, and GoogleTest reports it as a failure.
        VornixSettings::Parse(GetParam().text, "Bad.json");
        FAIL() << "a broken asset was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadVornixSettings, ::testing::ValuesIn(kBadAssets),
                         [](const auto& info) { return std::string(info.param.name); });

// A wrong type is the case to try, because for an ordinary field the message quotes the value it
// got, as in `got "yes"`. For these fields it must stop at the expected type.
TEST_F(VornixSettingsTest, SecretsNeverShowInMessages) {
    for (const char* field : {"maxSdkKey", "publisherApiSecret", "gameAnalyticsAndroidSecretKey"}) {
        // The inner braces are a pair of name and value, which makes the outer ones a JSON object
        // with a single field.
        json doc = {{field, json::array({"hunter2-secret"})}};
        try {
            VornixSettings::Parse(doc.dump(), "Bad.json");
            // ADD_FAILURE carries on with the next field, where FAIL would leave the test at the
            // first one accepted.
            ADD_FAILURE() << field << " accepted a list";
        } catch (const ContentError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find(std::string("field \"") + field + "\": expected text"),
                      std::string::npos)
                << m;
            EXPECT_EQ(m.find("hunter2"), std::string::npos) << m;
        }
    }
}

// `--publisher-api HOST:PORT`: a good text names the server even in an isolated run; a bad
// one says why and leaves the run as it was.
TEST_F(VornixSettingsTest, ACommandLinesPublisherApiNamesTheServer) {
    ASSERT_TRUE(Application::isolatedRun);
    struct Row {
        std::string text, base, why;  // base "" = refused, with `why` in the reason
    };
    // The rows stand at the edges of the rule: ports 1 and 65535 pass, 0 and 65536 do not. The row
    // with a scheme ends in a good port and is refused all the same, for what comes before it.
    for (const Row& r : std::vector<Row>{
             {"127.0.0.1:18182", "http://127.0.0.1:18182", ""},
             {"localhost:1", "http://localhost:1", ""},
             {"127.0.0.1:65535", "http://127.0.0.1:65535", ""},
             {"127.0.0.1", "", "HOST:PORT"},
             {":8080", "", "no host"},
             {"http://127.0.0.1:8080", "", "without a scheme"},
             {"127.0.0.1/x:8080", "", "without a scheme or a path"},
             {"127.0.0.1:", "", "1 to 65535"},
             {"127.0.0.1:0", "", "1 to 65535"},
             {"127.0.0.1:65536", "", "1 to 65535"},
             {"127.0.0.1:-5", "", "1 to 65535"},
             {"127.0.0.1:80x", "", "1 to 65535"},
             {"127.0.0.1:123456", "", "1 to 65535"},
         }) {
        SCOPED_TRACE(r.text);
        // SetUp runs once for the whole table, so each row clears for itself. An accepted row
        // leaves a host and a port behind that would spoil the checks of a refused row after it.
        RunSettings::Clear();
        VornixSettings::Unload();
        // The result is the reason for a refusal, and an empty text means accepted. The address
        // goes into the run settings, so this has to happen before the Load that should see it.
        const std::string why = VornixSettings::NamePublisherApi(r.text);
        if (r.base.empty()) {
            EXPECT_NE(why.find(r.why), std::string::npos) << why;
            EXPECT_FALSE(RunSettings::Has("publisherApiHost"));
            EXPECT_FALSE(RunSettings::Has("publisherApiPort"));
            EXPECT_TRUE(VornixSettings::Load().PublisherApiOffline());
        } else {
            EXPECT_EQ(why, "");
            EXPECT_FALSE(VornixSettings::Load().PublisherApiOffline());
            EXPECT_EQ(VornixSettings::Load().PublisherApiBase(), r.base);
        }
    }
}

TEST_F(VornixSettingsTest, ScenarioSettingsOverrideFieldsByName) {
    KitTestContent content;
    RunSettings::Set("useMax", false);
    RunSettings::Set("androidRewardedAdUnitId", "rv-override");
    RunSettings::Set("publisherApiPort", 19999);
    RunSettings::Set("someoneElsesSetting", 5);  // not ours: left alone
    const VornixSettings& s = VornixSettings::Load();
    EXPECT_FALSE(s.useMax);
    EXPECT_EQ(s.androidRewardedAdUnitId, "rv-override");
    // This field has no override, so it keeps the value from the test content's asset.
    EXPECT_EQ(s.androidInterstitialAdUnitId, "inter-1");
    EXPECT_EQ(s.PublisherApiBase(), "http://127.0.0.1:19999");

    // Overrides are taken in during Load, so the bad one set next would go unnoticed while the old
    // settings are still held.
    VornixSettings::Unload();
    RunSettings::Set("useMax", "no");
    try {
        VornixSettings::Load();
        FAIL() << "a bad override was accepted";
    } catch (const ContentError& e) {
        // The message names the asset's file although the value came from the run, and "(scenario
        // setting)" tells the reader where to look. The text "no" is not taken as false.
        EXPECT_NE(std::string(e.what()).find("content/resources/VornixSettings.json: field "
                                             "\"useMax\" (scenario setting): expected true or "
                                             "false"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(VornixSettingsTest, MissingAssetIsAnErrorAndNothingIsKept) {
    KitTestContent content;
    std::filesystem::remove(content.contentRoot() / "resources" / "VornixSettings.json");
    VornixSettings::Unload();
    EXPECT_THROW(VornixSettings::Load(), ContentError);
    // No Unload follows the failed Load. The next one must succeed by itself, which shows that the
    // failure was not remembered.
    content.WriteSettings({{"useMax", true}});
    EXPECT_TRUE(VornixSettings::Load().useMax) << "a later load tries again";
}

TEST_F(VornixSettingsTest, SigningSecretMayComeFromAFile) {
    KitTestContent content;
    content.Write("dev.secret", "fedcba9876543210\n");
    json s = KitTestContent::DefaultSettings();
    s["publisherApiSecretFile"] = "dev.secret";  // relative to the content folder
    content.WriteSettings(s);
    try {
        VornixSettings::Load();
        FAIL() << "a secret others can read was accepted";
    } catch (const ContentError& e) {
        const std::string m = e.what();
        // The mode is part of the expected text, so the file must have been created as 0644, which
        // is the case this half of the test is about.
        EXPECT_NE(m.find("dev.secret can be read by others (mode 0644); a secret must be its "
                         "owner's alone: chmod 600"),
                  std::string::npos)
            << m;
        EXPECT_EQ(m.find("fedcba9876543210"), std::string::npos) << "the secret leaked";
    }
    // Takes away just the two read bits, turning 0644 into 0600; without the remove option the
    // call would set the mode to those bits.
    std::filesystem::permissions(
        content.contentRoot() / "dev.secret",
        std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        std::filesystem::perm_options::remove);
    // The secret from the file wins over the one in the asset itself, and its newline is gone.
    EXPECT_EQ(VornixSettings::Load().publisherApiSecret, "fedcba9876543210");

    // The Load above succeeded and no Unload follows, so the test counts on WriteSettings to make
    // the next Load read the asset again.
    s["publisherApiSecretFile"] = (content.base() / "nowhere.secret").string();
    content.WriteSettings(s);
    try {
        VornixSettings::Load();
        FAIL() << "a missing secret file was accepted";
    } catch (const ContentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("field \"publisherApiSecretFile\": cannot read"), std::string::npos) << m;
        EXPECT_EQ(m.find("0123456789abcdef"), std::string::npos) << "the asset's secret leaked";
    }
}

}  // namespace
}  // namespace quill::test
