#pragma once
#include <string>

namespace quill {

// Store addresses the game builds: the store app's "market://details?id=" page of an app, this
// app's own page (from the package identifier) and the publisher's listing (from the company
// name). Both come from Application's settings, so a build for another package follows.
class StoreLinks {
public:
    static constexpr const char* kDetailsPrefix = "market://details?id=";

    static std::string DetailsPage(const std::string& appId);
    static std::string ThisApp();
    static std::string PublisherApps();
};

}  // namespace quill
