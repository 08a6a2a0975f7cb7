#include "game/session/GameManager.h"

#include "game/session/StoreLinks.h"

namespace quill {

GameManager::GameManager()
    : rateUsLink(StoreLinks::ThisApp()), moreAppsLink(StoreLinks::PublisherApps()) {}

GameManager& GameManager::Instance() {
    // Leaked: components may still read the record from their OnDestroy at exit.
    static auto* instance = new GameManager();
    return *instance;
}

void GameManager::Reset() {
    isTrailerAttach = false;
    isMissionDone = false;
}

}  // namespace quill
