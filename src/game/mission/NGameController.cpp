/*
 * Runs the gameplay scene from mission start to mission end. Awake publishes Instance and warms up
 * the truck template; Start then activates a story mission or a challenge holder, depending on
 * GameManager. While isTimeStart is on, Update drives the countdown that SetTime arms, and running
 * out opens timeOverDialog. A finished mission goes through PlayCinimaticEnd, a delayed
 * EnableMissionCompleteDialog and then NextMission, which activates the next holder. winFlag links
 * the two strands: while it is set, an expired clock does not open the time-over dialog.
 */
#include "game/mission/NGameController.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/LateBinding.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NMissionController.h"
#include "game/session/GameManager.h"
#include "packages/sceneloader/SceneLoader.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill {

namespace {
// Highest index still played, so story missions run from 0 to 35 and 36 leads back to the garage.
constexpr int kLastStoryMission = 35;
constexpr const char* kTruckPath = "AmericanTrucks/AmericanTruck";
}  // namespace

// Whole seconds with the fraction dropped, so 12.9 gives 12. SetTime and Timer must both read this
// clock, because the countdown is the difference between their readings.
int32_t NGameController::GameClock() {
    return int32_t(std::trunc(Time::time));
}

void NGameController::Awake() {
    // Set in Awake because other components read it in their Start, as MissionPathFollower does.
    Instance = this;
    if (Application::platform == "Android") KestroSettings::UseMobileController();
    PreloadTruck();
}

// vehicle_number counts from 0 and the template names from 1, so vehicle 0 loads AmericanTruck1.
// PreloadTruck and SpawnTruck share this path; if they differed, the preload would warm the wrong
// template.
std::string NGameController::TruckPath() const {
    return kTruckPath + std::to_string(GameManager::Instance().vehicle_number + 1);
}

// The truck's template is read from disk while the scene loads, so the first playing frame
// (Start spawns it) does not wait on the file. Only a story mission of the truck type spawns it;
// a missing template still fails in Start, where it always did.
void NGameController::PreloadTruck() const {
    const GameManager& gm = GameManager::Instance();
    // Cases that ActivateMission redirects or rejects are passed over quietly here, leaving the
    // error to the call that needs the entry. The negative test has to precede the size_t cast,
    // which would turn -1 into a huge index.
    if (gm.isChallengeMode || gm.missionNumber < 0 || gm.missionNumber > kLastStoryMission ||
        size_t(gm.missionNumber) >= missions.size() || !missions[size_t(gm.missionNumber)])
        return;
    const auto* mission = missions[size_t(gm.missionNumber)]->GetComponent<NMissionController>();
    if (mission && mission->currentMissionType == "TruckTransport") Resources::Load(TruckPath());
}

void NGameController::Start() {
    GameManager& gm = GameManager::Instance();
    if (!gm.isChallengeMode)
        ActivateMission();
    else
        ActivateChallenge();
}

void NGameController::Update() {
    if (isTimeStart) Timer();
}

void NGameController::ActivateMission() {
    GameManager& gm = GameManager::Instance();
    // Past the last story mission there is no holder to activate, so the scene changes and
    // nMissionController keeps its old value.
    if (gm.missionNumber > kLastStoryMission) {
        SceneLoader* loader = SceneLoader::GetCurrent();
        if (!loader)
            throw std::runtime_error("NGameController: no SceneLoader to return to garage_scene");
        loader->LoadScene("garage_scene");
        return;
    }
    GameObject* holder = SetEntry(*this, missions, gm.missionNumber, "missions");
    holder->SetActive(true);
    // Has to be set before SpawnTruck, which takes the spawn point from it, and before the truck's
    // MissionPathFollower asks for the mission holder.
    nMissionController = holder->GetComponent<NMissionController>();
    gm.missionType = nMissionController->currentMissionType;
    if (gm.missionType == "TruckTransport") SpawnTruck();
}

void NGameController::SpawnTruck() {
    const std::string path = TruckPath();
    GameObject* truck = Resources::Load(path);
    if (!truck) throw std::runtime_error("NGameController: no truck template at resources/" + path);
    // The mission controller is passed as owner, so an empty or unset carSpawnPositions is
    // reported against that mission and not this controller.
    Transform* spawn = SetEntry(*nMissionController, nMissionController->carSpawnPositions, 0,
                                "carSpawnPositions");
    selectedTruck = Instantiate(truck, spawn->position(), spawn->rotation());
    // The spawner is moved to the truck before being parented to it and switched on last, so it
    // becomes active at the truck and then travels with it.
    Transform* spawner = trafficSpawner->transform();
    spawner->SetPosition(selectedTruck->transform()->position());
    spawner->SetParent(selectedTruck->transform());
    trafficSpawner->SetActive(true);
}

void NGameController::ActivateChallenge() {
    GameManager& gm = GameManager::Instance();
    GameObject* holder =
        SetEntry(*this, challengeMissions, gm.challengeMissionNumber, "challengeMissions");
    holder->SetActive(true);
    // Kept as a plain Component found by type name; PlayCinimaticEnd later reads its delay by
    // field name in the same way.
    nChallengeControl = LateBinding::On(holder, "NChallengeControl");
}

// Arms the countdown: seconds is what remains of the running minute as counted from current_time,
// so the two must be set together. Setting 2:30 at clock 100 stores minutes 2, seconds 30 and
// current_time 100. The white colour undoes the red of an earlier warning.
void NGameController::SetTime(int min, int sec) {
    mission_time_text->color = Color::white();
    minutes = min;
    seconds = sec;
    current_time = GameClock();
    minutes_prefix = "";
    seconds_prefix = "";
    isTimeStart = true;
    // A new countdown warns again at its own 00:10; a blink already running goes on.
    warningGiven_ = false;
}

void NGameController::Timer() {
    const int32_t now = GameClock();
    // Worked out from the clock and not subtracted per frame, so the frame rate does not matter.
    // After 2:30 set at clock 100, clock 112 gives 30 + 100 - 112 = 18, shown as 02:18.
    int temp_seconds = seconds + current_time - now;
    if (minutes <= 0 && temp_seconds <= 0) {
        // The mission is already won: no dialog opens and the text stays as it was. isTimeStart
        // remains on, so this branch is taken again on later frames until SetTime gives new time
        // or winFlag is cleared.
        if (winFlag) return;
        if (beepAudioSource) beepAudioSource->Stop();
        isTimeStart = false;
        timeOverDialog->SetActive(true);
        return;
    }
    // The running minute is used up but others remain, so one is borrowed and the base moves to
    // now. In the 2:30 example this happens at clock 130, which shows 01:59 and counts on from
    // 130.
    if (temp_seconds <= 0) {
        current_time = now;
        minutes -= 1;
        seconds = 59;
        temp_seconds = 59;
    }
    CalculatePrefix(temp_seconds);
    Text& text = *mission_time_text;
    text.text = minutes_prefix + std::to_string(minutes) + ":" + seconds_prefix +
                std::to_string(temp_seconds);
    // The test holds for all frames of that second, so warningGiven_ limits the warning to one per
    // SetTime. A countdown that starts below 00:10 gives none.
    if (temp_seconds == 10 && minutes == 0 && !warningGiven_) {
        warningGiven_ = true;
        // A blink left from an earlier countdown is reused, as a second tween would work on the
        // same text's alpha.
        if (!blink_.IsActive()) blink_ = Tween::Alpha(&text, 0, 1).SetLoopPingPong();
        text.color = Color::red();
        if (!winFlag && beepAudioSource) beepAudioSource->Play();
    }
}

// Pads single digits for the mm:ss text: minutes 2 and 5 seconds come out as 02:05.
void NGameController::CalculatePrefix(int temp_seconds) {
    seconds_prefix = temp_seconds < 10 ? "0" : "";
    minutes_prefix = minutes < 10 ? "0" : "";
}

void NGameController::PlayCinimaticEnd() {
    kestroCam->SetActive(false);
    transpotationMissionHolder->SetActive(false);
    mssionCompleteCinimatic->SetActive(true);
    float delay = 0;
    // Each mode fills its own controller reference, so the delay must come from the one belonging
    // to the current mode.
    if (GameManager::Instance().isChallengeMode)
        delay = LateBinding::FloatField(*nChallengeControl, "cinimaticDelay");
    else
        delay = nMissionController->cinimaticDelay;
    // Called by name, so the string must match the method's registration at the end of the file.
    Invoke("EnableMissionCompleteDialog", delay);
}

void NGameController::EnableMissionCompleteDialog() {
    winFlag = true;
    missionCompleteDialog->SetActive(true);
}

// Expects missionNumber to have been advanced already: at 5, entry 4 is switched off and entry 5
// activated. At 0 the lookup of entry -1 throws. The old holder goes off before the new one comes
// on.
void NGameController::NextMission() {
    GameManager& gm = GameManager::Instance();
    winFlag = false;
    mssionCompleteCinimatic->SetActive(false);
    if (!gm.isChallengeMode) {
        kestroCam->SetActive(true);
        SetEntry(*this, missions, gm.missionNumber - 1, "missions")->SetActive(false);
        ActivateMission();
    } else {
        ActivateChallenge();
    }
}

void NGameController::PlayPedestrainVoices(const std::string& gender) {
    // Any value other than "Male" selects the female clips.
    const auto& clips = gender == "Male" ? maleAudioClips : femaleAudioClips;
    const char* field = gender == "Male" ? "maleAudioClips" : "femaleAudioClips";
    const int index = Random::Range(0, int(clips.size()));
    // An empty list has no valid index, so ListEntry throws with the field name before anything is
    // played.
    audioSource->clip = ListEntry(*this, clips, index, field);
    audioSource->Play();
}

namespace {
// MissionLinks finds the controller through the static Instance entry, and Invoke and other
// callers by name depend on these strings, so a renamed member needs its users by name changed
// too.
Registration<NGameController, Behaviour> nGameControllerType("NGameController", [](auto& t) {
    t.StaticField("Instance", &NGameController::Instance);
    t.Field("missions", &NGameController::missions);
    t.Field("challengeMissions", &NGameController::challengeMissions);
    t.Field("transpotationMissionHolder", &NGameController::transpotationMissionHolder);
    t.Field("missionCompleteDialog", &NGameController::missionCompleteDialog);
    t.Field("mssionCompleteCinimatic", &NGameController::mssionCompleteCinimatic);
    t.Field("kestroCam", &NGameController::kestroCam);
    t.Field("heliCam", &NGameController::heliCam);
    t.Field("kestroControls", &NGameController::kestroControls);
    t.Field("heliControls", &NGameController::heliControls);
    t.Field("timeOverDialog", &NGameController::timeOverDialog);
    t.Field("repairDialog", &NGameController::repairDialog);
    t.Field("drownedDialog", &NGameController::drownedDialog);
    t.Field("trafficSpawner", &NGameController::trafficSpawner);
    t.Field("dataHolder", &NGameController::dataHolder);
    t.Field("mission_time_text", &NGameController::mission_time_text);
    t.Field("vehicleHealth", &NGameController::vehicleHealth);
    t.Field("beepAudioSource", &NGameController::beepAudioSource);
    t.Field("maleAudioClips", &NGameController::maleAudioClips);
    t.Field("femaleAudioClips", &NGameController::femaleAudioClips);
    t.Field("audioSource", &NGameController::audioSource);
    t.Field("healthBar", &NGameController::healthBar);
    t.Field("isTimeStart", &NGameController::isTimeStart);
    t.Field("current_time", &NGameController::current_time);
    t.Field("minutes", &NGameController::minutes);
    t.Field("seconds", &NGameController::seconds);
    t.Field("minutes_prefix", &NGameController::minutes_prefix);
    t.Field("seconds_prefix", &NGameController::seconds_prefix);
    t.Field("selectedTruck", &NGameController::selectedTruck);
    t.Field("nMissionController", &NGameController::nMissionController);
    t.Field("nChallengeControl", &NGameController::nChallengeControl);
    t.Field("checkPoint", &NGameController::checkPoint);
    t.Field("winFlag", &NGameController::winFlag);
    t.Method("ActivateMission", &NGameController::ActivateMission);
    t.Method("PlayCinimaticEnd", &NGameController::PlayCinimaticEnd);
    t.Method("EnableMissionCompleteDialog", &NGameController::EnableMissionCompleteDialog);
    t.Method("NextMission", &NGameController::NextMission);
    t.Method("SetTime", &NGameController::SetTime);
    t.Method("PlayPedestrainVoices", &NGameController::PlayPedestrainVoices);
});
}  // namespace

}  // namespace quill
