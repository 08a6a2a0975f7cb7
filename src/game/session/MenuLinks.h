#pragma once
#include <string>

namespace quill {

// The addresses the menus open, from the settings asset content/resources/MenuLinks.json:
//   { "moreAppsLink": "https://...", "privacyPolicyLink": "https://..." }
// The app's own store page is built from its package identifier instead.
class MenuLinks {
public:
    static constexpr const char* kAsset = "MenuLinks";
    static constexpr const char* kStorePrefix = "market://details?id=";

    std::string moreAppsLink;
    std::string privacyPolicyLink;

    // Reads the asset once and keeps it. Throws ContentError naming the file and the field when
    // the asset is missing, is not JSON, or lacks an address.
    static const MenuLinks& Get();
    // Reads `asset` afresh (tests, and Get's first call).
    static MenuLinks Load(const std::string& asset = kAsset);

    // "market://details?id=" followed by the app's package identifier.
    static std::string RateUsLink();
};

}  // namespace quill
