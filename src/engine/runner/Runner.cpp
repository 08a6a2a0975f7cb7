#include "engine/runner/Runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/DiskWriter.h"
#include "engine/core/FrameTally.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/runner/ScenarioExecutor.h"
#include "engine/scene/ApplicationState.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"

namespace quill {

namespace {
Runner::Hook& windowedLoop() {
    static Runner::Hook h;
    return h;
}
Runner::Hook& journalPrinter() {
    static Runner::Hook h;
    return h;
}
Runner::Hook& autopilotTick() {
    static Runner::Hook h;
    return h;
}
}  // namespace

void Runner::SetWindowedLoop(Hook loop) {
    windowedLoop() = std::move(loop);
}
void Runner::SetJournalPrinter(Hook printer) {
    journalPrinter() = std::move(printer);
}
void Runner::SetAutopilot(Hook tick) {
    autopilotTick() = std::move(tick);
}

Runner::Runner(RunOptions options) : options_(std::move(options)) {}

Runner::~Runner() {
    // Requests still out end as cancelled while the game they answer is still there.
    HttpClient::Main().Shutdown();
    if (capture_) Debug::RemoveCapture(capture_);
    Debug::SetLogFile("");
    Debug::SetQuiet(false);
    if (sceneListener_) SceneManager::RemoveSceneLoadedListener(sceneListener_);
    World::Get().Reset();
    PlayerPrefs::Close();
    // What the writer thread still holds goes to disk before the game ends.
    DiskWriter::Main().Flush();
    if (!tempDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDataDir_, ec);
    }
}

void Runner::Say(const std::string& line) const {
    if (!options_.quiet) std::cout << line << std::endl;
}

// A rate of 30 gives 1/30 s; zero or a negative rate counts as unset and gives 1/60 s, which also
// avoids dividing by zero.
double Runner::frameSeconds() const {
    int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    return 1.0 / rate;
}

int Runner::Boot() {
    if (int rc = Prepare(); rc != kExitOk) return rc;
    return OpenFirstScene();
}

int Runner::Prepare() {
    Application::isHeadless = options_.headless;
    SceneManager::SetDeterministic(options_.headless);
    capture_ =
        Debug::AddCapture([this](LogLevel, const std::string& line) { logLines_.push_back(line); });

    const std::filesystem::path data = ChooseDataFolder();
    if (data.empty()) return kExitBadInput;
    Application::SetPersistentDataPath(data);
    MakeDataFolderPrivate(data);
    SetUpLogAndIsolation(data);
    if (!PlayerPrefs::Open(data)) {
        std::cerr << "truckgame: cannot open the player data in " << data << "\n";
        return kExitBadInput;
    }
    if (options_.seed) {
        Random::InitState(*options_.seed);
    } else if (options_.headless) {
        Random::InitState(1);  // headless runs repeat unless asked otherwise
    } else {
        Random::InitState(std::random_device{}());
    }

    try {
        SceneManager::Init();
        if (SceneManager::buildList().empty())
            throw ContentError(
                ContentLoader::DisplayName(ContentLoader::ContentRoot() / "build.json") +
                ": the build list is empty");
        sceneListener_ = SceneManager::AddSceneLoadedListener([this](const Scene& s) {
            ++scenesLoaded_;
            Say("frame " + std::to_string(Time::frameCount) + ": scene " + s.name);
        });
    } catch (const ContentError& e) {
        std::cerr << "truckgame: " << e.what() << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

std::filesystem::path Runner::ChooseDataFolder() {
    if (!options_.dataDir.empty()) return options_.dataDir;
    if (!options_.scenario.empty() || options_.autopilot) {
        // A scenario or an autopilot run starts from a fresh install unless it names a folder.
        char tmpl[] = "/tmp/truckgame-run-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::cerr << "truckgame: cannot make a temporary data folder\n";
            return {};
        }
        tempDataDir_ = tmpl;
        return tempDataDir_;
    }
    return Application::DefaultDataPath();
}

void Runner::MakeDataFolderPrivate(const std::filesystem::path& data) {
    // Prefs, caches, the journal and secrets are the player's alone: whatever the game makes
    // from now on is 0600 (folders 0700), and the game's own files an older version left
    // readable are closed. Only those: --data-dir may name a folder that holds other things.
    ::umask(077);
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(data, ec);
    fs::permissions(data, fs::perms::owner_all, ec);
    static const char* const kOwn[] = {"prefs.db",    "journal.db",
                                       "device-id",   "remoteConfig.json",
                                       "Funnel.json", Application::kLogFileName};
    for (const auto& e : fs::directory_iterator(data, ec)) {
        if (e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
        const std::string name = e.path().filename().string();
        bool own = name.ends_with(".secret");
        for (const char* prefix : kOwn) own = own || name.rfind(prefix, 0) == 0;
        if (own) fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
    }
}

void Runner::SetUpLogAndIsolation(const std::filesystem::path& data) {
    Debug::SetQuiet(options_.quiet);
    // A scenario or an autopilot run gives the same result whatever else runs on the machine.
    if (!options_.scenario.empty() || options_.autopilot) Application::isolatedRun = true;
    // The player's own runs log into the state folder; runs with a folder of their own (a
    // scenario, --data-dir) keep their log beside their data.
    const bool ownFolder = !options_.dataDir.empty() || !tempDataDir_.empty();
    const std::filesystem::path dir = ownFolder ? data : Application::DefaultStatePath();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    const std::filesystem::path file = dir / Application::kLogFileName;
    if (!Debug::SetLogFile(file)) {
        std::cerr << "truckgame: cannot write the log file " << file.string() << "\n";
        return;
    }
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
}

int Runner::RunJournal() {
    const std::filesystem::path data = ChooseDataFolder();
    if (data.empty()) return kExitBadInput;
    Application::SetPersistentDataPath(data);
    if (!journalPrinter()) {
        std::cerr << "truckgame: the service journal is not built yet\n";
        return kExitFailed;
    }
    return journalPrinter()(*this);
}

int Runner::OpenFirstScene() {
    try {
        // front() needs a non-empty build list, which Prepare has checked; call this only after
        // Prepare returned kExitOk.
        SceneManager::LoadSceneNow(SceneManager::buildList().front());
    } catch (const ContentError& e) {
        std::cerr << "truckgame: " << e.what() << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

namespace {
std::function<void()>& framePresenter() {
    // Allocated once and not freed, so the function is not destroyed with the other statics at
    // exit.
    static auto* presenter = new std::function<void()>();
    return *presenter;
}
}  // namespace

bool Runner::HasFramePresenter() {
    return bool(framePresenter());
}

void Runner::SetFramePresenter(std::function<void()> presenter) {
    framePresenter() = std::move(presenter);
}

void Runner::Frame() {
    if (!options_.bench) {
        World::Get().Tick(frameSeconds());
        if (framePresenter()) framePresenter()();
        return;
    }
    const int loadsBefore = scenesLoaded_ + SceneManager::filesRead();
    // What ran between frames (the autopilot, a scenario's steps) is not this frame's.
    FrameTally::SetOn(true);
    (void)FrameTally::Take();
    const FrameStats::Clocks before = FrameStats::Clocks::Start();
    World::Get().Tick(frameSeconds());
    if (framePresenter()) framePresenter()();
    const FrameStats::Clocks after = FrameStats::Clocks::End();
    frameStats_.Add(
        before, after, scenesLoaded_ + SceneManager::filesRead() != loadsBefore,
        [] { return SceneManager::GetActiveScene().name; },
        [] {
            const FrameTally::Counts c = FrameTally::Take();
            return c.any() ? c.Describe() : std::string();
        });
}

int Runner::SayBench(int status) const {
    if (!options_.bench || frameStats_.empty()) return status;
    for (const FrameStats::Slow& f : frameStats_.slow()) Say(FrameStats::Describe(f));
    if (frameStats_.slow().size() == FrameStats::kSlowKept)
        Say("bench: only the first " + std::to_string(FrameStats::kSlowKept) +
            " slow frames are listed");
    Say(frameStats_.Summary(Application::peakResidentMegabytes()));
    return status;
}

int Runner::Run() {
    const int rc = RunToEnd();
    // However the run ended (quit, the last frame, a scenario's end), the game hears of it
    // before the scene is torn down. A journal printout only reads.
    if (!options_.journal) {
        ApplicationState::Quit();
        LetRequestsFinish();
    }
    return rc;
}

void Runner::LetRequestsFinish() {
    // What the game sent last (the session's end) gets a moment to reach its server before
    // the client cancels whatever is still out; an unreachable server fails fast or is cut.
    constexpr auto kGrace = std::chrono::milliseconds(1000);
    HttpClient& http = HttpClient::Main();
    const auto until = std::chrono::steady_clock::now() + kGrace;
    while (http.pendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        http.DeliverFinished();
    }
}

int Runner::RunToEnd() {
    // A scenario boots the runner itself: its prefs and settings go in before the first scene.
    // Windowed, the loop plays it in a window (still in fixed frames, so it repeats).
    if (!options_.scenario.empty() && !options_.journal && (options_.headless || !windowedLoop()))
        return SayBench(RunScenario(*this, options_.scenario));
    if (!options_.scenario.empty() && !options_.journal) return windowedLoop()(*this);
    // The journal printout is the only thing on stdout, so it can be piped; reading it
    // starts nothing.
    if (options_.journal) {
        options_.quiet = true;
        return RunJournal();
    }
    if (int rc = Boot(); rc != kExitOk) return rc;
    if (options_.autopilot) {
        if (!autopilotTick()) {
            std::cerr << "truckgame: the autopilot is not built yet\n";
            return kExitFailed;
        }
        // Windowed, the loop draws each of the autopilot's frames.
        if (!options_.headless && windowedLoop()) return windowedLoop()(*this);
        return SayBench(RunAutopilot(autopilotTick()));
    }
    if (!options_.headless) {
        if (!windowedLoop()) {
            std::cerr << "truckgame: the windowed game is not built yet; use --headless\n";
            return kExitFailed;
        }
        return windowedLoop()(*this);
    }
    return SayBench(RunHeadless());
}

int Runner::PlayAutopilot() {
    if (!autopilotTick()) {
        std::cerr << "truckgame: the autopilot is not built yet\n";
        return kExitFailed;
    }
    return RunAutopilot(autopilotTick());
}

int Runner::RunAutopilot(const Hook& tick) {
    // --frames caps the run; the autopilot ending it early is a failure.
    const int64_t limit = options_.frames.value_or(-1);
    // Without a frame count the limit is -1 and the loop has no cap. A limit of 0 goes straight to
    // the failure below without calling the tick.
    for (int64_t n = 0; limit < 0 || n < limit; ++n) {
        // The tick is asked before the quit check, so an autopilot that has finished reports its
        // own status even if the last frame also asked to quit.
        if (int rc = tick(*this); rc != kAutopilotRunning) return rc;
        if (Application::quitRequested()) {
            std::cerr << "truckgame: the game quit during the autopilot run\n";
            return kExitFailed;
        }
        Frame();
    }
    std::cerr << "truckgame: the autopilot run was stopped after " << limit << " frames\n";
    return kExitFailed;
}

int Runner::RunHeadless() {
    const int64_t frames = options_.frames.value_or(600);
    int64_t n = 0;
    for (; n < frames && !Application::quitRequested(); ++n) Frame();
    char buf[200];
    snprintf(buf, sizeof buf, "headless: %lld frames, %.2f s of game time, scene %s", (long long)n,
             Time::time, SceneManager::GetActiveScene().name.c_str());
    Say(buf);
    if (!SceneManager::lastError().empty()) return kExitBadInput;
    return kExitOk;
}

}  // namespace quill
