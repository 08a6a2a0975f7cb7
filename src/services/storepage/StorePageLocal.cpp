/*
 * Hands store-page addresses to the engine's opener, journaling each one first so its entry
 * precedes the opener's own.
 */
#include "services/storepage/StorePageLocal.h"

#include "engine/core/Application.h"
#include "services/journal/Journal.h"

namespace quill {

void StorePageLocal::OpenInAppStore(const std::string& address) {
    Journal::Append({{"service", "storepage"}, {"call", "OpenInAppStore"}, {"url", address}});
    Application::OpenURL(address);
}

}  // namespace quill
