/*
 * Runs the trailer-delivery mode from one mission to the next. GetDataFromActiveMission prepares
 * the scene for GameManager's mission_no, activates that mission's holder and copies its time
 * limit. Update then counts the time down through Timer until it runs out or the mission is done.
 * SetNextMission pays the reward, closes the finished mission, raises mission_no and loads again.
 * The mission number and the done flag live in GameManager, where other components also use them.
 */
#include "game/mission/GameHandler.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/ListEntry.h"
#include "game/mission/MissionHandler.h"
#include "game/mission/NGameController.h"
#include "game/mission/RequiredRef.h"
#include "game/session/CoinBalance.h"
#include "game/session/GameManager.h"
#include "game/session/PrefKeys.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

// Prepares session flags and normal time speed but loads no mission; that waits for a call to
// GetDataFromActiveMission.
void GameHandler::Awake() {
    GameManager& gm = GameManager::Instance();
    if (gm.isFromMainMenu) gm.isFromMainMenu = false;
    Time::timeScale = 1;
    gm.isGamePlay = true;
}

GameObject* GameHandler::Truck() const {
    return Required(*this, selectedTruck, "selectedTruck");
}

void GameHandler::GetDataFromActiveMission() {
    GameManager& gm = GameManager::Instance();
    const int number = gm.mission_no;
    // Missions 0, 2 and 4 transport cars; 1, 3 and 5 deliver a trailer.
    gm.isCarTransportMission = number % 2 == 0;
    GameObject* spawner = Required(*this, trafficSpwaner, "trafficSpwaner");
    if (gm.isCarTransportMission) {
        Required(*this, carParkingPrefab, "carParkingPrefab")->SetActive(true);
        Required(*this, endParkingPoint, "endParkingPoint")->SetActive(false);
        Transform* at = SetEntry(*this, spwanPoints, number, "spwanPoints");
        spawner->transform()->SetPosition(at->position());
        spawner->transform()->SetParent(at);
    } else {
        Required(*this, carParkingPrefab, "carParkingPrefab")->SetActive(false);
        Required(*this, endParkingPoint, "endParkingPoint")->SetActive(false);
        // Comes before the spawner is placed, because it may move the truck whose position is read
        // next.
        BringTruckBack();
        GameObject* truck = Truck();
        spawner->transform()->SetPosition(truck->transform()->position());
        // As a child of the truck, the spawner is carried along when the truck drives.
        spawner->transform()->SetParent(truck->transform());
        // The car controller may sit on a child of the truck, and the camera has to follow the
        // object that holds it.
        KestroCarController* drive = truck->GetComponentInChildren<KestroCarController>(true);
        if (!drive)
            throw std::runtime_error("GameHandler on '" + name() + "': selectedTruck '" +
                                     truck->name + "' has no KestroCarController");
        Required(*this, kestroCam, "kestroCam")->SetTarget(drive->gameObject());
    }
    spawner->SetActive(true);
    gm.isTrailerAttach = false;
    // Reset before the new mission starts: a flag left true by the last delivery would make Timer
    // return at zero instead of failing this mission.
    gm.isMissionDone = false;

    GameObject* holder = SetEntry(*this, missions, number, "missions");
    holder->SetActive(true);
    // Replaced on each load, because Timer, SetNextMission and DeliveryParkingPoint reach the
    // running mission through this field.
    missionHandler = holder->GetComponent<MissionHandler>();
    MissionHandler& mission =
        *Required(*this, missionHandler, "missions[mission_no]'s MissionHandler");
    mission.ActivateMission();

    // The limit is copied, so the countdown changes these fields and not the mission's own values.
    minutes = mission.minutes;
    seconds = mission.seconds;
    // The prefix pads single digits by hand: 5 minutes and 7 seconds read 05:07.
    minutes_prefix = minutes < 10 ? "0" : "";
    seconds_prefix = seconds < 10 ? "0" : "";
    // Makes Timer take a new reference clock, so time spent before this load is not charged to the
    // mission.
    pick_current_time = true;
    Required(*this, mission_time_text, "mission_time_text")->text =
        minutes_prefix + std::to_string(minutes) + ":" + seconds_prefix + std::to_string(seconds);
}

// A delivered mission takes the truck out of play; the next trailer mission puts it back at
// its spawn place. (Destroying it would leave every later trailer mission without a truck.)
void GameHandler::BringTruckBack() {
    GameObject* truck = Truck();
    // A truck that is still active keeps its place and its motion.
    if (truck->activeSelf()) return;
    const Transform* at =
        SetEntry(*this, spwanPoints, GameManager::Instance().mission_no, "spwanPoints");
    truck->transform()->SetPositionAndRotation(at->position(), at->rotation());
    // Clears the speed and spin the body may still hold, so the truck stands still at its spawn
    // place.
    if (auto* body = truck->GetComponent<Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    truck->SetActive(true);
}

void GameHandler::SetNextMission() {
    GameManager& gm = GameManager::Instance();
    // The mission script, its reward, the timer text and the dialog are all looked up before the
    // coins are added, so if one is missing nothing is paid.
    MissionHandler& mission = *Required(*this, missionHandler, "missionHandler");
    const int reward = ListEntry(mission, mission.trailerRewards, 0, "trailerRewards");
    Text& timer = *Required(*this, mission_time_text, "mission_time_text");
    gm.mission_reward = reward;
    // Has to be saved before the timer text is emptied below.
    gm.end_mission_time = timer.text;
    Required(*this, missionCompleteDialog, "missionCompleteDialog")->SetActive(true);
    timer.text = "";
    minutes = 0;
    seconds = 0;
    CoinBalance::Add(reward);
    // Timer does nothing while the holder is inactive, so the countdown rests here until another
    // mission is loaded.
    SetEntry(*this, missions, gm.mission_no, "missions")->SetActive(false);
    // After the last mission there is nothing to load: with 10 missions, number 9 is paid and
    // closed, and mission_no stays 9.
    if (gm.mission_no >= int(missions.size()) - 1) return;

    // Progress moves on only from the mission stored as LevelLocked. With 4 stored, finishing
    // mission 4 stores 5, while replaying mission 2 changes nothing.
    if (gm.mission_no == PlayerPrefs::GetInt(PrefKeys::LevelLocked))
        PlayerPrefs::SetInt(PrefKeys::LevelLocked, gm.mission_no + 1);
    gm.mission_no += 1;
    // Switched off before the load, because BringTruckBack moves only an inactive truck. It stays
    // off through a car mission and returns with the next trailer mission.
    if (GameObject* truck = selectedTruck.get()) truck->SetActive(false);
    GetDataFromActiveMission();
}

void GameHandler::Update() {
    if (is_time_start) Timer();
}

// Runs while a mission is loaded (its holder active). The reference clock is taken on the
// first step after a mission starts.
void GameHandler::Timer() {
    MissionHandler* mission = missionHandler.get();
    if (!mission || !mission->gameObject()->activeInHierarchy()) return;
    const int32_t now = NGameController::GameClock();
    if (pick_current_time) {
        current_time = now;
        pick_current_time = false;
    }
    // seconds is the value at the reference clock and is not lowered on each step: with seconds
    // 30, current_time 100 and now 112, 18 remain.
    int temp_seconds = seconds + current_time - now;
    // Tested before the minute rolls over, since otherwise minutes would drop to -1 instead of
    // ending the mission.
    if (minutes <= 0 && temp_seconds <= 0) {
        if (GameManager::Instance().isMissionDone) return;
        if (AudioSource* beep = beepAudioSource.get()) beep->Stop();
        // Stops Update from calling Timer again, so the dialog is opened once and not on every
        // frame.
        is_time_start = false;
        Required(*this, missionFailedDialog, "missionFailedDialog")->SetActive(true);
        return;
    }
    // Starts the next minute by moving the reference clock and the seconds together; changing just
    // one would count elapsed time twice or lose it. With 2 minutes left and temp_seconds at 0,
    // the text becomes 01:59.
    if (temp_seconds <= 0) {
        current_time = now;
        minutes -= 1;
        seconds = 59;
        temp_seconds = 59;
    }
    seconds_prefix = temp_seconds < 10 ? "0" : "";
    minutes_prefix = minutes < 10 ? "0" : "";
    Required(*this, mission_time_text, "mission_time_text")->text =
        minutes_prefix + std::to_string(minutes) + ":" + seconds_prefix +
        std::to_string(temp_seconds);
}

void GameHandler::Buttons(const std::string& buttonName) {
    // Other button names are ignored.
    if (buttonName == "Pause") Required(*this, pauseDialog, "pauseDialog")->SetActive(true);
}

void GameHandler::PlayPedestrainVoices(const std::string& gender) {
    // Anything other than "Male" selects the female clips.
    const auto& clips = gender == "Male" ? maleAudioClips : femaleAudioClips;
    const char* field = gender == "Male" ? "maleAudioClips" : "femaleAudioClips";
    // The upper bound is left out, so three clips give index 0, 1 or 2.
    const int index = Random::Range(0, int(clips.size()));
    AudioSource& source = *Required(*this, audioSource, "audioSource");
    source.clip = ListEntry(*this, clips, index, field);
    source.Play();
}

namespace {
Registration<GameHandler, Behaviour> gameHandlerType("GameHandler", [](auto& t) {
    t.Field("missions", &GameHandler::missions);
    t.Field("spwanPoints", &GameHandler::spwanPoints);
    t.Field("maleAudioClips", &GameHandler::maleAudioClips);
    t.Field("femaleAudioClips", &GameHandler::femaleAudioClips);
    t.Field("audioSource", &GameHandler::audioSource);
    t.Field("is_time_start", &GameHandler::is_time_start);
    t.Field("pick_current_time", &GameHandler::pick_current_time);
    t.Field("current_time", &GameHandler::current_time);
    t.Field("minutes", &GameHandler::minutes);
    t.Field("seconds", &GameHandler::seconds);
    t.Field("minutes_prefix", &GameHandler::minutes_prefix);
    t.Field("seconds_prefix", &GameHandler::seconds_prefix);
    t.Field("mission_time_text", &GameHandler::mission_time_text);
    t.Field("beepAudioSource", &GameHandler::beepAudioSource);
    t.Field("pauseDialog", &GameHandler::pauseDialog);
    t.Field("missionHandler", &GameHandler::missionHandler);
    t.Field("kestroCam", &GameHandler::kestroCam);
    t.Field("selectedTruck", &GameHandler::selectedTruck);
    t.Field("trafficSpwaner", &GameHandler::trafficSpwaner);
    t.Field("missionCompleteDialog", &GameHandler::missionCompleteDialog);
    t.Field("missionFailedDialog", &GameHandler::missionFailedDialog);
    t.Field("helpDialog", &GameHandler::helpDialog);
    t.Field("healthBar", &GameHandler::healthBar);
    t.Field("truckHealth", &GameHandler::truckHealth);
    t.Field("ignoreLayerMask", &GameHandler::ignoreLayerMask);
    t.Field("endParkingPoint", &GameHandler::endParkingPoint);
    t.Field("carParkingPrefab", &GameHandler::carParkingPrefab);
    t.Field("checkPoint", &GameHandler::checkPoint);
    t.Method("GetDataFromActiveMission", &GameHandler::GetDataFromActiveMission);
    t.Method("SetNextMission", &GameHandler::SetNextMission);
    t.Method("Buttons", &GameHandler::Buttons);
    t.Method("PlayPedestrainVoices", &GameHandler::PlayPedestrainVoices);
});
}  // namespace

}  // namespace quill
