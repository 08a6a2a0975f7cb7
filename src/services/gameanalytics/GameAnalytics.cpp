/*
 * Keeps a single live component: the first to wake takes the shared reference, and its whole
 * hierarchy survives scene loads.
 */
#include "services/gameanalytics/GameAnalytics.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

GameAnalytics* GameAnalytics::Instance() {
    return instance_.get();
}

void GameAnalytics::Awake() {
    if (GameAnalytics* live = instance_.get(); live && live != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = Ref<GameAnalytics>(this);
    DontDestroyOnLoad(transform()->root()->gameObject());
}

void GameAnalytics::OnDestroy() {
    // A duplicate being destroyed must leave the live one's reference alone.
    if (instance_.get() == this) instance_ = Ref<GameAnalytics>();
}

namespace {
Registration<GameAnalytics, Behaviour> gameAnalyticsType("GameAnalytics", [](auto&) {});
}  // namespace

}  // namespace quill
