/*
 * Notes store-page addresses in a call log and opens nothing.
 */
#include "services/storepage/StorePageDouble.h"

namespace quill {

void StorePageDouble::OpenInAppStore(const std::string& address) {
    log.Record({{"service", "storepage"}, {"call", "OpenInAppStore"}, {"url", address}});
}

}  // namespace quill
