#pragma once
#include <memory>
#include <utility>

#include "services/storepage/IStorePage.h"

namespace quill {

// Which store-page client the game talks to: the local one by default (made on first use),
// a double in tests. Fetch it at each use; installing another destroys the previous one.
class StorePage {
public:
    static IStorePage& Get();
    // nullptr: a fresh local client on the next Get.
    static void Set(std::unique_ptr<IStorePage> client);
    static void Reset() { Set(nullptr); }

    template <class T, class... Args>
    static T& Install(Args&&... args) {
        auto client = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *client;
        Set(std::move(client));
        return ref;
    }
};

}  // namespace quill
