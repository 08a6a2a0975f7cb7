#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace quill {

// Downloads the version document (one version number per platform) once and logs whether the
// running app's version differs from its platform's entry: "Show Ads" or "Don't Show Ad".
class MDownload : public Behaviour {
public:
    struct MPlatform {
        std::string platformname;
        double version = 0;
    };
    struct RootObject {
        std::vector<::quill::MDownload::MPlatform> MPlatform;
    };

    std::string url;
    RootObject rootObject;

    void Start() override;
    Routine DownloadFile();

    // The document's records by field name; absent members keep their defaults. Throws
    // std::invalid_argument naming the member when one has the wrong kind, or the text is not
    // a JSON object.
    static RootObject Parse(const std::string& json);
    // A whole plain decimal number ("1.5", "2"); nothing for anything else ("1.0.0", "").
    static std::optional<double> ParseVersion(const std::string& text);
    // The entry compared on this platform: 0 on Android, 1 elsewhere.
    static size_t EntryIndexFor(const std::string& platform);
    // Where `url` points: a path ("/v1/version") is on the publisher API the settings name,
    // so content holds no host of its own ("" when the run has none); a whole address is used
    // as it is.
    static std::string Address(const std::string& url);
};

}  // namespace quill
