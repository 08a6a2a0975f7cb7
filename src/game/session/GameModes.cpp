/*
 * Holds the table of game modes and answers questions about it: lookup by button or index, how
 * many levels are open, and whether a mode may be entered. Story modes share one stored progress
 * number, which each mode's offset turns into its own count.
 */
#include "game/session/GameModes.h"

#include "engine/store/PlayerPrefs.h"
#include "game/session/PrefKeys.h"

namespace quill {

const std::vector<GameModes::Mode>& GameModes::All() {
    // Allocated once and not freed, so the pointers ByName and ByIndex return stay valid until the
    // process ends.
    static const std::vector<Mode>* modes = new std::vector<Mode>{
        {0, "Sports", "Sports", false, 0, 0, 0, kLevelsPerStoryMode},
        {1, "Limo", "Limo", false, 1, 9, 9, kLevelsPerStoryMode},
        {2, "Dog", "Dog", false, 2, 27, 27, kLevelsPerStoryMode},
        {3, "Bike", "Bike", false, 3, 18, 18, kLevelsPerStoryMode},
        {4, "Challenge", "", true, 4, 0, 0, kChallengeLevels},
    };
    return *modes;
}

const GameModes::Mode* GameModes::ByName(const std::string& buttonName) {
    for (const Mode& m : All())
        if (m.buttonName == buttonName) return &m;
    return nullptr;
}

const GameModes::Mode* GameModes::ByIndex(int index) {
    for (const Mode& m : All())
        if (m.index == index) return &m;
    return nullptr;
}

// Challenge rows are skipped because their gameMode is empty; an empty or unknown name gives 0.
int GameModes::OffsetOf(const std::string& gameMode) {
    for (const Mode& m : All())
        if (!m.isChallenge && m.gameMode == gameMode) return m.offset;
    return 0;
}

int GameModes::LevelsToOpen(const std::string& gameMode, bool isChallenge, int storedProgress,
                            int challengeCount) {
    if (isChallenge) return challengeCount + 1;
    // With an offset of 27, a stored progress of 29 opens 3 levels. Progress below the offset
    // gives 0 or less, which is not clamped here.
    return storedProgress - OffsetOf(gameMode) + 1;
}

bool GameModes::IsOpen(const Mode& mode) {
    if (mode.buttonName == "Limo") return PlayerPrefs::HasKey(PrefKeys::Limo);
    if (mode.buttonName == "Bike") return PlayerPrefs::HasKey(PrefKeys::Bike);
    // Dog is closed only when DogDemo is stored and Dog is not. As above, the key's presence
    // counts, not its value.
    if (mode.buttonName == "Dog")
        return PlayerPrefs::HasKey(PrefKeys::Dog) || !PlayerPrefs::HasKey(PrefKeys::DogDemo);
    return true;
}

int GameModes::LevelNumber(const Mode& mode, int level) {
    return mode.firstMission + level;
}

}  // namespace quill
