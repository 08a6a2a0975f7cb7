#pragma once
#include "services/storepage/IStorePage.h"

namespace quill {

// The store-page plug-in on the desktop: journals the address and opens it through the
// engine's address opener (Application::OpenURL, itself journaled as "browser").
class StorePageLocal : public IStorePage {
public:
    void OpenInAppStore(const std::string& address) override;
};

}  // namespace quill
