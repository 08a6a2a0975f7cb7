#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class Runner;

// The --autopilot run: plays the story, then the challenge levels (each opened by a rewarded
// video on the challenge grid), then the older trailer missions of "SampleScene" (opened by the
// menu's test button), from a fresh install the way a player does. On the
// menu it presses the mode button, "Next" and the level button; in the gameplay scene
// MissionAutopilot plays the mission; on the mission-complete dialog it presses "Next", or
// "GoToMenu" after a mode's ninth level to pick the mode that level opened. One progress line
// per mission won and a summary at the end; a mission that cannot be won ends the run with
// the autopilot's status. In "SampleScene" one mission follows the other in the same scene: it
// presses the mission-complete dialog's "Continue" and plays on.
class DemoRun {
public:
    struct Options {
        int missions = 36;   // story missions to play, from Sports level 1
        int challenges = 5;  // challenge levels after a whole story
        // Older trailer missions of "SampleScene" to play after those, from the mission the
        // session names (0 on a fresh install); -1: every one the scene holds.
        int older = -1;
        // Frames a mission, or a menu step or scene load, may take before the run gives up.
        int64_t missionFrames = 60 * 60 * 20;
        int64_t menuFrames = 60 * 30;
        // Restarts a lost mission gets, as a player presses "Restart" on the time-over, repair
        // or drowned dialog, before the run counts it as not winnable.
        int retries = 2;
    };

    explicit DemoRun(Options options);

    // Installs a fresh run as the runner's autopilot; the returned run can be read afterwards.
    static std::shared_ptr<DemoRun> Install(Options options);
    static std::shared_ptr<DemoRun> Install() { return Install(Options{}); }

    // One step, before a frame: Runner::kAutopilotRunning, or the exit status.
    int Tick(Runner& runner);

    // Progress lines and the summary, as printed.
    const std::vector<std::string>& lines() const { return lines_; }
    int won() const { return won_; }

private:
    enum class Step {
        PickMode,
        OpenGrid,
        PickLevel,
        OpenOlder,  // the menu's test button
        Loading,
        Playing,
        Closing,
        Restarting
    };

    void Enter(Step step);
    // The mission is on: a fresh autopilot, and the clocks start unless this is a retry.
    void StartPlaying();
    int Fail(Runner& runner, const std::string& why);
    void Say(Runner& runner, const std::string& line);
    int MenuStep(Runner& runner);
    int Won(Runner& runner);
    int Lost(Runner& runner);
    int Finish(Runner& runner);
    bool OlderStarted();
    void CloseOlder();
    // "Sports level 1 (mission 0", "SampleScene mission 1 (trailer delivery"
    std::string Current() const;
    std::string Waiting() const;

    Options options_;
    Step step_ = Step::PickMode;
    int64_t stepFrames_ = 0;
    int64_t menuFrames_ = 0;  // frames the menu scene has been active for
    int next_ = 0;            // the mission to play next; from 36 on, challenge level next_ - 36
    int won_ = 0;
    int runs_ = 0;        // missions and challenge levels to win
    bool older_ = false;  // playing SampleScene's missions now
    int olderNext_ = -1;  // its mission to play next (GameManager.mission_no); -1: not there yet
    int olderLeft_ = 0;   // its missions still to win, once it has opened
    int olderWon_ = 0;
    std::string olderWhat_;  // what the running older mission asks for
    int tries_ = 0;          // restarts of the mission being played
    int totalRetries_ = 0;
    int leftScene_ = 0;   // handle of the scene a restart reloads; 0: none
    std::string lostOn_;  // name of the dialog that ended the try
    double missionGameSeconds_ = 0;
    double totalGameSeconds_ = 0;
    double totalRealSeconds_ = 0;
    std::chrono::steady_clock::time_point missionStart_;
    std::vector<std::string> lines_;
};

}  // namespace quill
