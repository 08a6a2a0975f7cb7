/*
 * Builds the small world in which the challenge tests run, on top of the core scene fixture. SetUp
 * puts the session into challenge mode, AddChallenge appends inactive holders to the controller's
 * list, and StartChallenge selects one by its index in that list and starts the scene. A test
 * therefore adds its holders first and starts afterwards. Preferences, the static
 * NChallengeControl instance and the vehicle registry outlive a scene, so the fixture clears them
 * around each test.
 */
#pragma once
// The gameplay scene in miniature for the challenge tests: the core scene's controller and
// rigs, a follow camera on the camera rig, and challenge holders laid out as the game's content
// lays them out (the intro camera "CM vcam1" with its animator and black-screen transition,
// the camera director, the car parking point, spawn and prop places, the intro dialog).
#include <string>

#include "coreScene.h"
#include "engine/anim/Animator.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/NChallengeControl.h"
#include "game/mission/RespawnCar.h"
#include "game/session/BlackScreenAnim.h"
#include "game/session/NChallengeDialog.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill::test::challenge {

struct ChallengeDesc {
    // How many prop templates are made, each with a spawn place of its own; 0 leaves both lists
    // empty.
    int props = 2;
    // Seconds from the parked car to the mission-complete dialog.
    float cinimaticDelay = 5;
    float animatorSpeed = 10;
};

class ChallengeScene : public core::CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        PlayerPrefs::DeleteAll();
        // The static survives from test to test, so it is emptied before any holder of this scene
        // exists.
        NChallengeControl::Instance = nullptr;
        follow = kestroCam->AddComponent<KestroCamera>();
        challengesRoot = Child(scene, "ChallengeMissions");
        // Has to be set before the scene starts: it makes the controller take its holder from
        // challengeMissions instead of missions.
        GameManager::Instance().isChallengeMode = true;
        GameManager::Instance().gameMode = "";
    }
    void TearDown() override {
        // The scene goes first, so the clean-up below also removes whatever is written or
        // registered while it is torn down.
        CoreScene::TearDown();
        PlayerPrefs::DeleteAll();
        NChallengeControl::Instance = nullptr;
        KestroPlayerVehicle::Clear();
    }

    // The holder is created inactive and filled in completely here; the controller switches it on
    // later, when all references are in place.
    NChallengeControl* AddChallenge(const ChallengeDesc& d = {}) {
        // Read before the push below, so the first challenge is 0 and its objects carry the prefix
        // "C0 ". The prefix keeps the templates of several challenges apart by name.
        const int index = int(controller->challengeMissions.size());
        const std::string tag = "C" + std::to_string(index) + " ";
        GameObject* holder = Child(challengesRoot, "Challenge " + std::to_string(index), false);
        controller->challengeMissions.push_back(holder);
        auto* c = holder->AddComponent<NChallengeControl>();
        c->cinimaticDelay = d.cinimaticDelay;
        c->animatorSpeed = d.animatorSpeed;
        c->car = CarTemplate(tag + "Car");
        c->parkedCar = PropTemplate(tag + "Parked");
        // Challenge 0 is laid out around x = 200 and challenge 1 around x = 400, so their places
        // never coincide.
        const float base = float(200 * (index + 1));
        auto place = [&](const std::string& what, Vector3 at, float heading) {
            GameObject* p = Child(holder, what);
            p->transform()->SetPosition(at);
            p->transform()->SetEulerAngles({0, heading, 0});
            return p->transform();
        };
        c->spawnPoints = place("SpawnPoint", {base, 0, 0}, 30);
        for (int i = 0; i < d.props; ++i) {
            c->probs.push_back(PropTemplate(tag + "Prop " + std::to_string(i)));
            // Props and places are matched by index. Prop 1 of challenge 0 belongs at {210, 0, 10}
            // with heading 5, so a mixed-up index shows in both position and heading.
            c->probsSpawnPoints.push_back(
                place("PropPlace " + std::to_string(i), {base + 10, 0, float(10 * i)}, 5.0f * i));
        }
        c->carParkingObj = MakeCarParkingPoint(holder, "CarParkingPoint");
        // Both fields refer to the same object; the place it should move to is a separate
        // transform.
        c->parakingPoint = c->carParkingObj;
        c->carParkingSpawnPoint = place("ParkingPlace", {base, 0, 40}, 90);
        c->kestroCamera = kestroCam;
        c->playControls = kestroControls;

        GameObject* vcam = Child(holder, "CM vcam1");
        c->missionCam = vcam;
        c->anim = vcam->AddComponent<Animator>();
        auto* intro = vcam->AddComponent<BlackScreenAnim>();
        // The black screen and the reset button hang under the scene, not the holder, so switching
        // the holder does not switch them.
        GameObject* black = Child(scene, tag + "BlackScreen", false);
        intro->blackScreen = black->AddComponent<RectTransform>();
        intro->nChallengeControls = holder;
        intro->challengeObjectDialog = Child(holder, "ChallengeDialog", false);
        intro->resetButton = Child(scene, tag + "ResetButton", false);
        c->camBrain = Child(holder, "CamBrain", false);
        return c;
    }

    // The intro dialog of a challenge holder, with its skip button.
    NChallengeDialog* IntroDialog(NChallengeControl* c) {
        GameObject* dialog = c->missionCam->GetComponent<BlackScreenAnim>()->challengeObjectDialog;
        // Added on the first call and returned again on later ones, so there is never a second
        // dialog component or skip button.
        auto* d = dialog->GetComponent<NChallengeDialog>();
        if (d) return d;
        d = dialog->AddComponent<NChallengeDialog>();
        d->skipButton = Child(dialog, "SkipButton", false);
        return d;
    }

    // Starts the scene on challenge `number`; the controller's Start runs in the first frame.
    void StartChallenge(int number) {
        // Set before the start because the controller reads it when its Start runs.
        GameManager::Instance().challengeMissionNumber = number;
        StartScene();
        Frames(1);
    }

    static bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-4f; }
    // Both position and rotation must agree within a small tolerance, as computed floats seldom
    // match exactly.
    static bool SamePose(const Transform* a, const Transform* b) {
        return Near(a->position(), b->position()) &&
               Quaternion::Angle(a->rotation(), b->rotation()) < 1e-3f;
    }
    // Counts whole lines equal to the text; a line that merely contains it does not count.
    int Count(const std::string& line) const {
        return int(std::count(lines.begin(), lines.end(), line));
    }

    GameObject* challengesRoot = nullptr;
    KestroCamera* follow = nullptr;
};

}  // namespace quill::test::challenge
