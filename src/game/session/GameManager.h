#pragma once
#include <cstdint>
#include <string>

namespace quill {

// The session record: one plain object per app run, shared by every scene and never saved. The
// menus write the player's choice into it; the gameplay scene reads it and writes back what the
// running mission is. Fields keep the names the scenes and the runner know them by.
class GameManager {
public:
    // Made on first use with the values below; lives until the process ends.
    static GameManager& Instance();

    // Clears the two mission flags and nothing else, so a reloaded gameplay scene starts the
    // same mission again.
    void Reset();

    GameManager();

    bool isTrailerAttach = false;
    bool isMissionDone = false;
    bool isToBusUnLock = false;
    bool isGamePlay = true;
    bool isFromMainMenu = true;
    int32_t mission_minutes = 0;
    int32_t mission_seconds = 0;
    int32_t mission_no = 0;
    int32_t current_vehicle_index = 0;
    int32_t unlock_vehicle_index = 0;
    int32_t mission_reward = 0;
    std::string end_mission_time = "00:00";
    bool isSecondPath = true;
    bool isCarTransportMission = true;
    int32_t totalMissions = 10;
    std::string rateUsLink;
    std::string moreAppsLink;
    int32_t missionNumber = 0;
    std::string missionType;
    bool directlyFromMenu = true;
    int32_t vehicle_number = 0;
    std::string gameMode = "Bike";
    bool isChallengeMode = false;
    int32_t challengeMissionNumber = 2;
};

}  // namespace quill
