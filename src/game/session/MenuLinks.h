#pragma once
#include <string>

namespace quill {

// The addresses the main menu opens besides the app's own store page (StoreLinks), from the
// settings asset content/resources/MenuLinks.json:
//   { "moreAppsLink": "https://...", "privacyPolicyLink": "https://..." }
class MenuLinks {
public:
    static constexpr const char* kAsset = "MenuLinks";

    std::string moreAppsLink;
    std::string privacyPolicyLink;

    // Reads the asset once and keeps it. Throws ContentError naming the file and the field when
    // the asset is missing, is not JSON, or lacks an address.
    static const MenuLinks& Get();
    // Reads `asset` afresh (tests, and Get's first call).
    static MenuLinks Load(const std::string& asset = kAsset);
};

}  // namespace quill
