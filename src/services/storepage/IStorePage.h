#pragma once
#include <string>

namespace quill {

// The platform's native store-page plug-in: opens the store app on an address
// ("market://details?id=<package>").
class IStorePage {
public:
    virtual ~IStorePage() = default;
    virtual void OpenInAppStore(const std::string& address) = 0;
};

}  // namespace quill
