#pragma once
#include "services/core/CallLog.h"
#include "services/storepage/IStorePage.h"

namespace quill {

// Test double: records each address as {"service":"storepage","call":"OpenInAppStore","url"}.
class StorePageDouble : public IStorePage {
public:
    void OpenInAppStore(const std::string& address) override;

    CallLog log;
};

}  // namespace quill
