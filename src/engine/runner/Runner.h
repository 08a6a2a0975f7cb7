#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/runner/FrameStats.h"
#include "engine/runner/RunOptions.h"

namespace quill {

// Start-up, the frame loop and shut-down of the game process. Headless frames are exactly
// 1/targetFrameRate seconds (60 unless the game sets another rate), so runs repeat exactly.
class Runner {
public:
    explicit Runner(RunOptions options);
    ~Runner();

    // Returns the process exit status.
    int Run();

    // Start-up without the loop (tests and tools): data folder, store, seed, build list and the
    // first scene. Returns an exit status; kExitOk when ready.
    int Boot();
    // Boot in two halves, for the scenario runner, which writes prefs, settings and the session
    // in between so they are in place before the first scene wakes: Prepare does everything but
    // the first scene, OpenFirstScene loads it.
    int Prepare();
    int OpenFirstScene();
    // One frame (timed with --bench).
    void Frame();
    double frameSeconds() const;
    // Every log line since start-up, captured even while the logger is off. A deque, as a run
    // may log a line a frame: a vector's growth would copy them all inside one frame.
    const std::deque<std::string>& logLines() const { return logLines_; }
    const RunOptions& options() const { return options_; }
    // Lines the runner prints (scene changes, summaries, scenario results).
    void Say(const std::string& line) const;

    // Hooks later parts of the game install (windowed loop, autopilot, journal printer).
    using Hook = std::function<int(Runner&)>;
    static void SetWindowedLoop(Hook loop);
    static void SetJournalPrinter(Hook printer);
    // Runs after every Frame (a windowed scenario draws and shows each frame); empty: none.
    static void SetFramePresenter(std::function<void()> presenter);
    // Whether one is set (the window then also pumps the devices after each frame).
    static bool HasFramePresenter();
    // The --autopilot run: called before every frame, it returns kAutopilotRunning to go on or
    // the exit status that ends the run.
    static constexpr int kAutopilotRunning = -1;
    static void SetAutopilot(Hook tick);
    // The --autopilot run on a booted runner, frame after frame until the autopilot ends it
    // (the windowed loop calls it with a frame presenter set, so each frame is drawn).
    int PlayAutopilot();

private:
    int RunToEnd();
    void LetRequestsFinish();
    int RunHeadless();
    // --journal: prints the data folder's journal and touches nothing (no store, no scene).
    int RunJournal();
    // The data folder this run uses: --data-dir, a fresh temporary one, or the player's. ""
    // (and a message) when a temporary one cannot be made.
    std::filesystem::path ChooseDataFolder();
    // The data folder 0700 and the game's files in it 0600, made so from now on.
    static void MakeDataFolderPrivate(const std::filesystem::path& data);
    // Quiet, the isolation of scenario and autopilot runs, and the log file.
    void SetUpLogAndIsolation(const std::filesystem::path& data);
    int RunAutopilot(const Hook& tick);
    // Prints the --bench line of the frames run so far; passes the status through.
    int SayBench(int status) const;
    RunOptions options_;
    FrameStats frameStats_;
    int scenesLoaded_ = 0;
    std::deque<std::string> logLines_;
    int capture_ = 0;
    int sceneListener_ = 0;
    std::string tempDataDir_;
};

}  // namespace quill
