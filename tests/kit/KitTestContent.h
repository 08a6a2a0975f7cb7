/*
 * Points the global content root and data path at a fresh temporary folder for the life of one
 * object and writes the kit settings there as JSON. The constructor remembers both old paths
 * before it redirects them; the destructor drops loaded state, restores the paths and deletes the
 * folder. A test can rewrite the settings or add files in between.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/runner/RunSettings.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "kit/settings/VornixSettings.h"

namespace quill::test {

// A throw-away content folder holding a kit settings asset, and a throw-away data folder; both
// are put back when the object goes. Ad unit ids are short readable names.
class KitTestContent {
public:
    // Returned by value, so a test can change one entry and pass the result to the constructor or
    // to WriteSettings.
    static nlohmann::json DefaultSettings() {
        return {
            {"useMax", true},
            {"useGameAnalytics", true},
            {"maxSdkKey", "test-sdk-key"},
            {"androidInterstitialAdUnitId", "inter-1"},
            {"androidInterstitialAdUnitId2", "inter-2"},
            {"androidStaticInterstitialAdUnitId", "static-1"},
            {"androidRewardedAdUnitId", "rewarded-1"},
            {"androidBannerAdUnitId", "banner-1"},
            {"androidBannerLeftAdUnitId", "banner-left"},
            {"androidBannerRightAdUnitId", "banner-right"},
            {"androidMrecAdUnitId", "mrec-1"},
            {"iOSInterstitialAdUnitId", "ios-inter"},
            {"publisherApiHost", "http://127.0.0.1"},
            {"publisherApiPort", 18080},
            {"publisherApiSecret", "0123456789abcdef"},
            {"adNetwork", {{"latency", 0.5}, {"playTime", 2.0}, {"initLatency", 0.1}}},
        };
    }

    explicit KitTestContent(const nlohmann::json& settings = DefaultSettings())
        : previousContent_(ContentLoader::ContentRoot()),
          previousData_(Application::persistentDataPath()) {
        // mkdtemp overwrites the six X characters with a unique suffix, so it needs a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/quill-kit-XXXXXX";
        base_ = mkdtemp(tmpl);
        std::filesystem::create_directories(base_ / "content" / "resources");
        std::filesystem::create_directories(base_ / "data");
        ContentLoader::SetContentRoot(base_ / "content");
        Application::SetPersistentDataPath(base_ / "data");
        Resources::Clear();
        RunSettings::Clear();
        WriteSettings(settings);
    }
    ~KitTestContent() {
        // Loaded state is dropped before the paths change back, so nothing read from this folder
        // serves a later test.
        VornixSettings::Unload();
        RunSettings::Clear();
        Resources::Clear();
        ContentLoader::SetContentRoot(previousContent_);
        Application::SetPersistentDataPath(previousData_);
        std::filesystem::remove_all(base_);
    }

    // Replaces the whole file; entries left out of settings are gone, not kept from before.
    void WriteSettings(const nlohmann::json& settings) const {
        Write("resources/VornixSettings.json", settings.dump(2));
    }
    // The path is taken below the content folder and missing parent folders are made.
    void Write(const std::string& relative, const std::string& text) const {
        auto p = base_ / "content" / relative;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the settings are unloaded to be read afresh.
        std::ofstream(p) << text;
        VornixSettings::Unload();
    }
    std::filesystem::path contentRoot() const { return base_ / "content"; }
    std::filesystem::path base() const { return base_; }

private:
    std::filesystem::path previousContent_;
    std::filesystem::path previousData_;
    std::filesystem::path base_;
};

}  // namespace quill::test
