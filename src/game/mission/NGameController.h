#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace quill {

class AudioSource;
class Image;
class NMissionController;
class Text;

// The gameplay scene's controller: starts the mission the menus chose, spawns the truck of a
// "TruckTransport" mission, runs the countdown with its ten-second warning and time-over
// dialog, plays the end cinematic, opens the mission-complete dialog and moves on to the next
// mission. Mission components reach it through `Instance`.
//
// The countdown reads the game clock in whole seconds (scaled time, truncated), so a dialog
// that lowers the time scale all but freezes it. A minute lasts 59 s of it: the display never
// shows :00 while minutes remain.
class NGameController : public Behaviour {
public:
    static inline Ref<NGameController> Instance;

    std::vector<Ref<GameObject>> missions;
    std::vector<Ref<GameObject>> challengeMissions;
    Ref<GameObject> transpotationMissionHolder;
    Ref<GameObject> missionCompleteDialog;
    Ref<GameObject> mssionCompleteCinimatic;
    Ref<GameObject> kestroCam;
    Ref<GameObject> heliCam;
    Ref<GameObject> kestroControls;
    Ref<GameObject> heliControls;
    Ref<GameObject> timeOverDialog;
    Ref<GameObject> repairDialog;
    Ref<GameObject> drownedDialog;
    Ref<GameObject> trafficSpawner;
    Ref<Transform> dataHolder;
    Ref<Text> mission_time_text;
    float vehicleHealth = 100;
    Ref<AudioSource> beepAudioSource;
    std::vector<AudioClipPtr> maleAudioClips;
    std::vector<AudioClipPtr> femaleAudioClips;
    Ref<AudioSource> audioSource;
    Ref<Image> healthBar;
    bool isTimeStart = false;
    int32_t current_time = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    std::string minutes_prefix;
    std::string seconds_prefix;
    Ref<GameObject> selectedTruck;
    Ref<NMissionController> nMissionController;
    // The running challenge's `NChallengeControl`, reached by its registered name.
    Ref<Component> nChallengeControl;
    Ref<GameObject> checkPoint;
    bool winFlag = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ActivateMission();
    void PlayCinimaticEnd();
    void EnableMissionCompleteDialog();
    void NextMission();
    void SetTime(int min, int sec);
    void PlayPedestrainVoices(const std::string& gender);

    // The game clock the countdown runs on: scaled seconds since start, truncated.
    static int32_t GameClock();

private:
    void Timer();
    void CalculatePrefix(int temp_seconds);
    void ActivateChallenge();
    void SpawnTruck();
    std::string TruckPath() const;
    void PreloadTruck() const;

    bool warningGiven_ = false;  // this countdown's ten-second warning ran
    TweenHandle blink_;
};

}  // namespace quill
