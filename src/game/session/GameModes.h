#pragma once
#include <string>
#include <vector>

namespace quill {

// The story modes and the challenge mode: names, the mode screen's button order, the level
// grids and the global mission numbering (Sports 0-8, Limo 9-17, Bike 18-26, Dog 27-35; the
// five challenge levels are numbered 0-4 on their own). Each story mode's name is also the
// persistent key of its progress.
class GameModes {
public:
    static constexpr int kLevelsPerStoryMode = 9;
    static constexpr int kChallengeLevels = 5;
    static constexpr int kStoryMissions = 36;

    struct Mode {
        int index;               // mode button, the value kept under "LastModeSelectedIndex"
        std::string buttonName;  // what the mode button passes to SelectMode
        std::string gameMode;    // GameManager.gameMode ("" for the challenge mode)
        bool isChallenge;        // GameManager.isChallengeMode
        int grid;                // child of the level grids' parent
        int firstMission;        // global number of its first level
        int offset;              // subtracted from the stored progress for the grid
        int levels;              // level buttons on its grid
    };

    // In mode-button order: Sports, Limo, Dog, Bike, Challenge.
    static const std::vector<Mode>& All();
    static const Mode* ByName(const std::string& buttonName);
    static const Mode* ByIndex(int index);

    // What a level grid subtracts from the progress stored under `gameMode`: 9 for "Limo", 18
    // for "Bike", 27 for "Dog", 0 otherwise.
    static int OffsetOf(const std::string& gameMode);
    // How many levels a grid opens: in challenge mode the "Challenge" count + 1, else the
    // stored progress minus the offset + 1 (negative while the mode's key is absent). Callers
    // open no more than the grid's buttons.
    static int LevelsToOpen(const std::string& gameMode, bool isChallenge, int storedProgress,
                            int challengeCount);
    // Whether the mode screen opens a mode, from the persistent keys: Sports and Challenge
    // always, Limo and Bike once their key exists, Dog once earned or while its demo is open.
    static bool IsOpen(const Mode& mode);
    // The number a grid's level button passes: the global mission number for story levels,
    // 0-4 for challenge levels.
    static int LevelNumber(const Mode& mode, int level);
};

}  // namespace quill
