/*
 * Asks GameModes how many levels the stored progress opens, then removes the lock and enables the
 * button for that many from the front. It opens levels and does not close them, so a repeated call
 * can only add to what is open.
 */
#include "game/session/SubLevels.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/session/GameManager.h"
#include "game/session/GameModes.h"
#include "game/session/PrefKeys.h"

namespace quill {

void SubLevels::Start() {
    OpenUnlockedLevels();
}

void SubLevels::OpenUnlockedLevels() {
    const GameManager& session = GameManager::Instance();
    // In challenge mode the mode text is empty and this read is replaced below.
    const int stored = PlayerPrefs::GetInt(session.gameMode);
    const int n = GameModes::LevelsToOpen(session.gameMode, session.isChallengeMode, stored,
                                          PlayerPrefs::GetInt(PrefKeys::Challenge));
    // Bounded by the buttons as well: a count of 5 with 3 buttons opens 3. A short lock list or an
    // empty entry still lets the button open.
    for (int j = 0; j < n && size_t(j) < levelButtons.size(); ++j) {
        if (size_t(j) < locks.size())
            if (GameObject* lock = locks[size_t(j)].get()) lock->SetActive(false);
        levelButtons[size_t(j)]->SetInteractable(true);
    }
}

namespace {
Registration<SubLevels, Behaviour> subLevelsType("SubLevels", [](auto& t) {
    t.Field("locks", &SubLevels::locks);
    t.Field("levelButtons", &SubLevels::levelButtons);
    t.Method("OpenUnlockedLevels", &SubLevels::OpenUnlockedLevels);
});
}  // namespace

}  // namespace quill
