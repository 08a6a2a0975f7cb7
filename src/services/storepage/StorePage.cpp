#include "services/storepage/StorePage.h"

#include "services/storepage/StorePageLocal.h"

namespace quill {

namespace {
// Leaked: a component may still open a page from its OnDestroy at exit.
std::unique_ptr<IStorePage>& Slot() {
    static auto* slot = new std::unique_ptr<IStorePage>();
    return *slot;
}
}  // namespace

IStorePage& StorePage::Get() {
    if (!Slot()) Slot() = std::make_unique<StorePageLocal>();
    return *Slot();
}

void StorePage::Set(std::unique_ptr<IStorePage> client) {
    Slot() = std::move(client);
}

}  // namespace quill
