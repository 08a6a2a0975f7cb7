#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class AudioSource;
class Image;
class KestroCamera;
class MissionHandler;
class Text;

// The older controller of the trailer-delivery mode, numbered by GameManager.mission_no: even
// missions unload cars from a frozen carrier to car parking points, odd ones deliver a trailer
// to the end parking point. It loads the mission (`GetDataFromActiveMission`), pays and moves
// on when the mission script reports the last delivery (`SetNextMission`), and counts the
// mission's time down in the same mm:ss form as NGameController: running out opens the
// mission-failed dialog unless the mission is already done (GameManager.isMissionDone).
class GameHandler : public Behaviour {
public:
    std::vector<Ref<GameObject>> missions;
    std::vector<Ref<Transform>> spwanPoints;
    std::vector<AudioClipPtr> maleAudioClips;
    std::vector<AudioClipPtr> femaleAudioClips;
    Ref<AudioSource> audioSource;
    bool is_time_start = true;
    bool pick_current_time = true;
    int32_t current_time = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    std::string minutes_prefix;
    std::string seconds_prefix;
    Ref<Text> mission_time_text;
    Ref<AudioSource> beepAudioSource;
    Ref<GameObject> pauseDialog;
    Ref<MissionHandler> missionHandler;
    Ref<KestroCamera> kestroCam;
    Ref<GameObject> selectedTruck;
    Ref<GameObject> trafficSpwaner;
    Ref<GameObject> missionCompleteDialog;
    Ref<GameObject> missionFailedDialog;
    Ref<GameObject> helpDialog;
    Ref<Image> healthBar;
    float truckHealth = 100;
    int32_t ignoreLayerMask = 0;
    Ref<GameObject> endParkingPoint;
    Ref<GameObject> carParkingPrefab;
    Ref<GameObject> checkPoint;

    void Awake() override;
    void Update() override;

    void GetDataFromActiveMission();
    void SetNextMission();
    void Buttons(const std::string& name);
    void PlayPedestrainVoices(const std::string& gender);

private:
    void Timer();
    void BringTruckBack();
    GameObject* Truck() const;
};

}  // namespace quill
