/*
 * Plays the game from the menu through a series of missions by pressing its buttons, leaving the
 * driving to MissionAutopilot. The runner calls Tick once a frame, and `step_` says what is
 * awaited: mode, grid and level on the menu, then Loading, Playing and Closing, with Restarting
 * after a loss. Enter changes the step and restarts its frame count, which Tick checks against a
 * limit so that a stuck screen ends the run with a reason. `next_` numbers the story and challenge
 * runs; once `older_` is set, the `older` counters follow SampleScene's missions instead.
 */
#include "game/autopilot/DemoRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/core/Time.h"
#include "engine/runner/RunOptions.h"
#include "engine/runner/Runner.h"
#include "engine/runner/SceneSearch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/autopilot/MissionAutopilot.h"
#include "game/dialogs/MissionCompletedDialog.h"
#include "game/mission/GameHandler.h"
#include "game/mission/MissionHandler.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/session/CoinBalance.h"
#include "game/session/GameManager.h"

namespace quill {
namespace {

// Nine levels in each of the four story modes make the 36 story missions. ModeOf indexes `kModes`
// by run / 9, so these constants and that table must change together.
constexpr int kLevelsPerMode = 9;
constexpr int kStoryMissions = 36;
constexpr int kChallenges = 5;
// The story modes in the order they open; mode m holds missions 9m to 9m + 8.
constexpr const char* kModes[] = {"Sports", "Limo", "Bike", "Dog"};
// Frames a step lets pass before it acts, so screens have started and a dialog has faded in
// the way a player sees it.
constexpr int64_t kSettleFrames = 3;
// A dialog stays up for 60 frames before its button is pressed, and a video offer is repeated
// after 600.
constexpr int64_t kReadDialogFrames = 60;
constexpr int64_t kVideoRetryFrames = 60 * 10;

// Runs number the story missions 0 to 35, then the challenge levels from 36 on.
bool IsChallenge(int run) {
    return run >= kStoryMissions;
}
const char* ModeOf(int run) {
    return IsChallenge(run) ? "Challenge" : kModes[run / kLevelsPerMode];
}
// Levels count from 1 within their mode: run 10 is Limo level 2 (10 % 9 + 1), and run 37 is
// Challenge level 2 (37 - 36 + 1).
int LevelOf(int run) {
    return IsChallenge(run) ? run - kStoryMissions + 1 : run % kLevelsPerMode + 1;
}
// "Sports level 1 (mission 0", "Challenge level 2 (challenge 1"
std::string Name(int run) {
    // The parenthesis stays open because callers finish it: Won adds the mission type first, while
    // Fail closes it at once.
    return std::string(ModeOf(run)) + " level " + std::to_string(LevelOf(run)) +
           (IsChallenge(run) ? " (challenge " + std::to_string(run - kStoryMissions)
                             : " (mission " + std::to_string(run));
}

// Cuts a path at its slashes for SceneSearch: "HUD/Panel" gives "HUD" and "Panel". A path without
// a slash gives one name.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> names;
    size_t from = 0;
    for (size_t at; (at = path.find('/', from)) != std::string::npos; from = at + 1)
        names.push_back(path.substr(from, at - from));
    names.push_back(path.substr(from));
    return names;
}

// Presses the button on the object if a player could: shown and interactable.
bool Press(GameObject* go) {
    // A false result lets callers simply try again on the next frame, so a missing, hidden or
    // disabled button is waited for and not treated as an error.
    if (!go || !go->activeInHierarchy()) return false;
    Button* button = go->GetComponent<Button>();
    if (!button || !button->IsInteractable()) return false;
    button->Press();
    return true;
}

bool Press(const std::string& path) {
    return Press(SceneSearch::FindPath(Split(path)));
}

bool InScene(const char* name) {
    return SceneManager::GetActiveScene().name == name;
}

std::string Seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f s", s);
    return b;
}

std::string ModePath(int mission) {
    return std::string("Canvas/ModeSelection/") + ModeOf(mission) + "Mode";
}
std::string LevelPath(int mission) {
    return std::string("Canvas/ModeSelection/SubLevels/") + ModeOf(mission) + "Levels/Level" +
           std::to_string(LevelOf(mission));
}
const char* const kGridNext = "Canvas/ModeSelection/Next";
const char* const kVideoAd = "Canvas/ModeSelection/SubLevels/ChallengeLevels/VideoAdButton";
const char* const kGoToMenu = "Dialogs/MissionCompleteDialog/Panel/GoToMenu";
const char* const kTestButton = "Canvas/MainMenu/Test";
const char* const kOlderContinue = "HUD/MissionCompleteDialog/Continue";

bool Active(const Ref<GameObject>& go) {
    return go.get() && go->activeInHierarchy();
}

// "1 mission", "4 older missions"
std::string Count(int n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

DemoRun::DemoRun(Options options) : options_(options) {
    // Caps the story part. With 36 missions and 9 challenges asked for, `runs_` becomes 36 + 5 =
    // 41; with 12 missions the challenges are dropped and it is 12. A negative mission count adds
    // nothing.
    if (options_.missions > kStoryMissions) options_.missions = kStoryMissions;
    // The challenges follow a whole story only: the grid's video offer opens them in order.
    const int challenges = options_.missions == kStoryMissions ? options_.challenges : 0;
    runs_ = std::max(0, options_.missions) + std::clamp(challenges, 0, kChallenges);
    // With no story runs but older missions wanted, the menu's test button is the first thing to
    // press.
    if (runs_ == 0 && options_.older != 0) Enter(Step::OpenOlder);
}

std::shared_ptr<DemoRun> DemoRun::Install(Options options) {
    auto run = std::make_shared<DemoRun>(options);
    // The lambda holds a shared_ptr, so the run lives as long as the hook does, even if the caller
    // drops the returned pointer.
    Runner::SetAutopilot([run](Runner& runner) { return run->Tick(runner); });
    return run;
}

void DemoRun::Enter(Step step) {
    // From the test button on, the runs are SampleScene's.
    if (step == Step::OpenOlder) older_ = true;
    step_ = step;
    // Settle delays and time limits are both measured from here, so each step gets its full
    // allowance.
    stepFrames_ = 0;
}

void DemoRun::StartPlaying() {
    MissionAutopilot::Get().Reset();
    // The clocks start on the first try only. Restarts keep adding to them, so the times reported
    // for a win include the lost attempts.
    if (tries_ == 0) {
        missionGameSeconds_ = 0;
        missionStart_ = std::chrono::steady_clock::now();
    }
    Enter(Step::Playing);
}

void DemoRun::Say(Runner& runner, const std::string& line) {
    lines_.push_back(line);
    runner.Say(line);
}

int DemoRun::Fail(Runner& runner, const std::string& why) {
    // Closes the parenthesis that Current leaves open.
    const std::string line = "demo: " + Current() + ") not won: " + why;
    lines_.push_back(line);
    std::cerr << line << "\n";
    (void)runner;
    return kExitFailed;
}

std::string DemoRun::Current() const {
    if (!older_) return Name(next_);
    // Until OlderStarted has settled the first mission, `olderNext_` is negative and the session's
    // own number is reported.
    const int number = olderNext_ >= 0 ? olderNext_ : GameManager::Instance().mission_no;
    return "SampleScene mission " + std::to_string(number) + " (" +
           (olderWhat_.empty() ? "not started" : olderWhat_);
}

// Words the failure for a step that has used up its frames, by naming what it was waiting for.
std::string DemoRun::Waiting() const {
    switch (step_) {
        case Step::PickMode:
            return "the menu's " + ModePath(next_) + " did not open";
        case Step::OpenGrid:
            return std::string("the menu's ") + kGridNext + " did not open";
        case Step::PickLevel:
            return "the menu's " + LevelPath(next_) + " did not open";
        case Step::OpenOlder:
            return std::string("the menu's ") + kTestButton + " did not open";
        case Step::Loading:
            return "the mission did not start (" + MissionAutopilot::Get().status() + ")";
        case Step::Playing:
            return "the autopilot ran out of time (" + MissionAutopilot::Get().status() + ")";
        case Step::Closing:
            return older_ ? std::string("the mission-complete dialog's ") + kOlderContinue +
                                " did not open"
                          : "the mission-complete dialog offered no way on";
        case Step::Restarting:
            return "the mission could not be restarted";
    }
    return "";
}

int DemoRun::MenuStep(Runner& runner) {
    (void)runner;
    // The menu screens start on their first frame: act only once they have.
    menuFrames_ = InScene("garage_scene") ? menuFrames_ + 1 : 0;
    if (menuFrames_ <= kSettleFrames || stepFrames_ <= kSettleFrames)
        return Runner::kAutopilotRunning;
    switch (step_) {
        case Step::PickMode:
            // The step moves on only when the press went through; otherwise it is tried again each
            // frame until the limit in Tick.
            if (Press(ModePath(next_))) Enter(Step::OpenGrid);
            break;
        case Step::OpenGrid:
            if (Press(kGridNext)) Enter(Step::PickLevel);
            break;
        case Step::PickLevel:
            if (Press(LevelPath(next_))) {
                // With a settle of 3 frames and a retry of 600, the offer is pressed on step
                // frames 4, 604, 1204 and so on, while the level button itself is tried every
                // frame.
                Enter(Step::Loading);
            } else if (IsChallenge(next_) && stepFrames_ % kVideoRetryFrames == kSettleFrames + 1) {
                // The next challenge level opens for a rewarded video; asked again if the
                // first one did not open it.
                Press(kVideoAd);
            }
            break;
        case Step::OpenOlder:
            if (Press(kTestButton)) Enter(Step::Loading);
            break;
        default:
            break;
    }
    return Runner::kAutopilotRunning;
}

int DemoRun::Won(Runner& runner) {
    // Taken before StartPlaying can reset the start time for the next mission.
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - missionStart_).count();
    totalGameSeconds_ += missionGameSeconds_;
    totalRealSeconds_ += real;
    ++won_;
    const std::string restarts = tries_ == 1 ? ", after 1 restart"
                                 : tries_    ? ", after " + std::to_string(tries_) + " restarts"
                                             : "";
    totalRetries_ += tries_;
    // Zero marks the next mission as a first try, which makes StartPlaying restart the clocks. The
    // restart text and total above must be made before this.
    tries_ = 0;
    if (older_) {
        // Reported before the counters move, because Current reads `olderNext_` and `olderWhat_`.
        Say(runner, "demo: " + Current() + ") won in " + Seconds(missionGameSeconds_) +
                        " of game time, " + Seconds(real) + " real, reward " +
                        std::to_string(GameManager::Instance().mission_reward) + ", balance " +
                        std::to_string(CoinBalance::Get()) + restarts);
        ++olderWon_;
        ++olderNext_;
        olderWhat_.clear();
        if (olderWon_ >= olderLeft_) return Finish(runner);
        Enter(Step::Closing);
        return Runner::kAutopilotRunning;
    }
    NGameController* ctrl = NGameController::Instance.get();
    NMissionController* mission = ctrl ? ctrl->nMissionController.get() : nullptr;
    const std::string type = IsChallenge(next_) ? "Challenge"
                             : mission          ? mission->currentMissionType
                                                : "?";
    Say(runner, "demo: " + Name(next_) + ", " + type + ") won in " + Seconds(missionGameSeconds_) +
                    " of game time, " + Seconds(real) + " real, reward " +
                    std::to_string(GameManager::Instance().mission_reward) + ", balance " +
                    std::to_string(CoinBalance::Get()) + restarts);
    // From here on `next_` names the run still to come, so Closing and Loading test the upcoming
    // level, not the one just won.
    ++next_;
    // After the last one the dialog's menu button leads to the test button, if that is next.
    if (won_ >= runs_ && options_.older == 0) return Finish(runner);
    Enter(Step::Closing);
    return Runner::kAutopilotRunning;
}

int DemoRun::Finish(Runner& runner) {
    // What is left of the wins after older and story missions are taken out: 41 wins with 3 older
    // and 36 story missions leave 2 challenges.
    const int challenges = won_ - olderWon_ - std::max(0, options_.missions);
    std::vector<std::string> parts;
    // "0 missions" is listed when there is nothing else to list, so `parts` has at least one entry
    // for front() below.
    if (options_.missions > 0 || (challenges == 0 && olderWon_ == 0))
        parts.push_back(Count(std::max(0, options_.missions), "mission"));
    if (challenges > 0) parts.push_back(Count(challenges, "challenge"));
    if (olderWon_ > 0) parts.push_back(Count(olderWon_, "older mission"));
    std::string won = parts.front();
    // The last part is joined with "and", the earlier ones with commas: "36 missions, 5 challenges
    // and 4 older missions".
    for (size_t i = 1; i < parts.size(); ++i)
        won += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    Say(runner, "demo: " + won + " won, " + Seconds(totalGameSeconds_) + " of game time, " +
                    Seconds(totalRealSeconds_) + " real, " + std::to_string(totalRetries_) +
                    " restarts, balance " + std::to_string(CoinBalance::Get()));
    return kExitOk;
}

// SampleScene has loaded its next mission and no dialog stands over it. On arrival it settles
// which of the scene's missions to play.
bool DemoRun::OlderStarted() {
    if (!InScene("SampleScene")) return false;
    // After a restart, `leftScene_` is the handle of the scene that was lost. The reloaded scene
    // has the same name, so the handle is what tells them apart; 0 means there is nothing to wait
    // out.
    if (leftScene_ && SceneManager::GetActiveScene().handle == leftScene_) return false;
    GameHandler* handler = FindObjectOfType<GameHandler>();
    if (!handler || !handler->isActiveAndEnabled()) return false;
    MissionHandler* mission = handler->missionHandler.get();
    if (!mission || !mission->gameObject()->activeInHierarchy()) return false;
    if (Active(handler->missionCompleteDialog) || Active(handler->missionFailedDialog))
        return false;
    const int number = GameManager::Instance().mission_no;
    if (olderNext_ < 0) {
        // With 10 missions in the scene and the session at number 4, 6 are left. An `older` option
        // of 2 plays 2 of them, and a negative one plays all 6.
        const int left = std::max(0, int(handler->missions.size()) - number);
        olderLeft_ = options_.older < 0 ? left : std::min(left, options_.older);
        olderNext_ = number;
    }
    // After a win `olderNext_` is already one higher, so the mission just finished is not mistaken
    // for a new start.
    if (number != olderNext_) return false;
    leftScene_ = 0;
    const int cars = int(mission->cars.size());
    olderWhat_ = GameManager::Instance().isCarTransportMission
                     ? "car unloading, " + Count(cars, "car") + " to the lot"
                     : "trailer delivery" + (cars ? ", " + Count(cars, "car") + " on board" : "");
    return true;
}

int DemoRun::Lost(Runner& runner) {
    MissionAutopilot& pilot = MissionAutopilot::Get();
    NGameController* ctrl = NGameController::Instance.get();
    // Holds the name of the open failure dialog, which Restarting later uses as a step in the path
    // to its restart button. If it stays empty there is no such button, and the run fails.
    lostOn_.clear();
    if (older_) {
        if (GameHandler* handler = FindObjectOfType<GameHandler>();
            handler && Active(handler->missionFailedDialog))
            lostOn_ = handler->missionFailedDialog->name;
    } else if (ctrl)
        for (const Ref<GameObject>* d :
             {&ctrl->timeOverDialog, &ctrl->repairDialog, &ctrl->drownedDialog})
            if (GameObject* g = d->get(); g && g->activeInHierarchy()) lostOn_ = g->name;
    // With `retries` at 1, the first loss restarts (`tries_` is 0) and the second ends the run.
    if (lostOn_.empty() || tries_ >= options_.retries)
        return Fail(runner, pilot.status() +
                                (tries_ ? " (after " + std::to_string(tries_) + " restarts)" : ""));
    Say(runner, "demo: " + Current() + ") lost, restarting: " + pilot.status());
    Enter(Step::Restarting);
    return Runner::kAutopilotRunning;
}

int DemoRun::Tick(Runner& runner) {
    ++stepFrames_;
    // Playing has its own, separate allowance; loading and closing share the menu's.
    const int64_t limit = step_ == Step::Playing ? options_.missionFrames : options_.menuFrames;
    if (stepFrames_ > limit) return Fail(runner, Waiting());
    switch (step_) {
        case Step::PickMode:
        case Step::OpenGrid:
        case Step::PickLevel:
        case Step::OpenOlder:
            return MenuStep(runner);
        case Step::Loading: {
            if (older_) {
                // SampleScene picks its mission itself, so the run waits here until that mission
                // is the expected one.
                if (!OlderStarted()) break;
                if (olderWon_ >= olderLeft_) return Finish(runner);  // nothing left to play
                StartPlaying();
                break;
            }
            // The previous mission's dialog has closed and the session names this mission.
            NGameController* ctrl = NGameController::Instance.get();
            if (!InScene("GamePlay") || !ctrl || !ctrl->isActiveAndEnabled()) break;
            // A restarted mission has the same scene name and number as the lost one, so without
            // the handle check play would resume in the old scene.
            if (leftScene_ && SceneManager::GetActiveScene().handle == leftScene_) break;
            leftScene_ = 0;
            GameObject* dialog = ctrl->missionCompleteDialog.get();
            const GameManager& gm = GameManager::Instance();
            // Challenge numbers in the session count from 0: run 38 expects challenge mode with
            // number 2, while run 10 expects mission 10 outside challenge mode.
            const bool named =
                IsChallenge(next_)
                    ? gm.isChallengeMode && gm.challengeMissionNumber == next_ - kStoryMissions
                    : !gm.isChallengeMode && gm.missionNumber == next_;
            if ((dialog && dialog->activeInHierarchy()) || !named) break;
            StartPlaying();
            break;
        }
        case Step::Playing: {
            // Added before the autopilot's tick, so the winning frame counts too.
            missionGameSeconds_ += Time::deltaTime;
            MissionAutopilot& pilot = MissionAutopilot::Get();
            // QUILL_AUTOPILOT_TRACE=1 prints what it is doing every two seconds of game time.
            static const bool trace = std::getenv("QUILL_AUTOPILOT_TRACE") != nullptr;
            if (trace && Time::frameCount % 120 == 0)
                std::cerr << "autopilot " << Time::time << " s: " << pilot.status() << "\n";
            if (pilot.Tick()) return Won(runner);
            // It lets go while a time-over, repair or drowned dialog is open: the mission is lost.
            if (pilot.phase().rfind("stopped:", 0) == 0) return Lost(runner);
            break;
        }
        case Step::Restarting: {
            if (stepFrames_ < kReadDialogFrames) break;
            if (Press(SceneSearch::FindPath(
                    {older_ ? "HUD" : "Dialogs", lostOn_, "Panel", "Restart"}))) {
                // Counted only once the restart button has taken the press, so waiting for the
                // dialog uses up no tries.
                ++tries_;
                leftScene_ = SceneManager::GetActiveScene().handle;
                Enter(Step::Loading);
            }
            break;
        }
        case Step::Closing: {
            if (stepFrames_ < kReadDialogFrames) break;
            if (older_) {
                // The next mission is already loaded behind the dialog.
                if (Press(kOlderContinue)) Enter(Step::Loading);
                break;
            }
            // `next_` is already the upcoming run: after mission 8 it is 9, and 9 % 9 is 0, so the
            // way on goes through the menu. After mission 9 it is 10, and the dialog's next button
            // is used.
            if (next_ % kLevelsPerMode == 0 || IsChallenge(next_) || won_ >= runs_) {
                // The mode is done: back to the menu to pick the one it opened. Challenge
                // levels open one at a time on the menu; the test button follows them.
                if (Press(kGoToMenu)) Enter(won_ >= runs_ ? Step::OpenOlder : Step::PickMode);
                break;
            }
            NGameController* ctrl = NGameController::Instance.get();
            GameObject* dialog = ctrl ? ctrl->missionCompleteDialog.get() : nullptr;
            auto* complete = dialog ? dialog->GetComponent<MissionCompletedDialog>() : nullptr;
            // Within a mode the dialog leads straight to the next level, so the menu steps are
            // skipped and Loading checks that the right mission came up.
            if (complete && Press(complete->nextButton.get())) Enter(Step::Loading);
            break;
        }
    }
    return Runner::kAutopilotRunning;
}

namespace {
// The value carries nothing; its initializer runs at program start and registers a run with the
// default options.
const bool installed = [] {
    DemoRun::Install();
    return true;
}();
}  // namespace

}  // namespace quill
