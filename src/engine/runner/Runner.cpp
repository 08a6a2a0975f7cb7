#include "engine/runner/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/runner/ScenarioExecutor.h"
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
    if (sceneListener_) SceneManager::RemoveSceneLoadedListener(sceneListener_);
    World::Get().Reset();
    PlayerPrefs::Close();
    if (!tempDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDataDir_, ec);
    }
}

void Runner::Say(const std::string& line) const {
    if (!options_.quiet) std::cout << line << std::endl;
}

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

    std::filesystem::path data;
    if (!options_.dataDir.empty()) {
        data = options_.dataDir;
    } else if (!options_.scenario.empty() || options_.autopilot) {
        // A scenario or an autopilot run starts from a fresh install unless it names a folder.
        char tmpl[] = "/tmp/truckgame-run-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::cerr << "truckgame: cannot make a temporary data folder\n";
            return kExitBadInput;
        }
        tempDataDir_ = tmpl;
        data = tempDataDir_;
    } else {
        data = Application::DefaultDataPath();
    }
    Application::SetPersistentDataPath(data);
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
            Say("frame " + std::to_string(Time::frameCount) + ": scene " + s.name);
        });
    } catch (const ContentError& e) {
        std::cerr << "truckgame: " << e.what() << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

int Runner::OpenFirstScene() {
    try {
        SceneManager::LoadSceneNow(SceneManager::buildList().front());
    } catch (const ContentError& e) {
        std::cerr << "truckgame: " << e.what() << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

namespace {
std::function<void()>& framePresenter() {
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
    World::Get().Tick(frameSeconds());
    if (framePresenter()) framePresenter()();
}

int Runner::Run() {
    // A scenario boots the runner itself: its prefs and settings go in before the first scene.
    // Windowed, the loop plays it in a window (still in fixed frames, so it repeats).
    if (!options_.scenario.empty() && !options_.journal && (options_.headless || !windowedLoop()))
        return RunScenario(*this, options_.scenario);
    if (!options_.scenario.empty() && !options_.journal) return windowedLoop()(*this);
    // The journal printout is the only thing on stdout, so it can be piped.
    if (options_.journal) options_.quiet = true;
    if (int rc = Boot(); rc != kExitOk) return rc;
    if (options_.journal) {
        if (!journalPrinter()) {
            std::cerr << "truckgame: the service journal is not built yet\n";
            return kExitFailed;
        }
        return journalPrinter()(*this);
    }
    if (options_.autopilot) {
        if (!autopilotTick()) {
            std::cerr << "truckgame: the autopilot is not built yet\n";
            return kExitFailed;
        }
        // Windowed, the loop draws each of the autopilot's frames.
        if (!options_.headless && windowedLoop()) return windowedLoop()(*this);
        return RunAutopilot(autopilotTick());
    }
    if (!options_.headless) {
        if (!windowedLoop()) {
            std::cerr << "truckgame: the windowed game is not built yet; use --headless\n";
            return kExitFailed;
        }
        return windowedLoop()(*this);
    }
    return RunHeadless();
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
    for (int64_t n = 0; limit < 0 || n < limit; ++n) {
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
    std::vector<double> costs;
    costs.reserve(size_t(std::max<int64_t>(frames, 0)));
    int64_t n = 0;
    for (; n < frames && !Application::quitRequested(); ++n) {
        auto t0 = std::chrono::steady_clock::now();
        Frame();
        costs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    char buf[200];
    snprintf(buf, sizeof buf, "headless: %lld frames, %.2f s of game time, scene %s", (long long)n,
             Time::time, SceneManager::GetActiveScene().name.c_str());
    Say(buf);
    if (options_.bench && !costs.empty()) {
        std::sort(costs.begin(), costs.end());
        auto at = [&](double q) {
            return costs[std::min(costs.size() - 1, size_t(q * costs.size()))];
        };
        snprintf(buf, sizeof buf,
                 "bench: frame cost median %.1f us, p99 %.1f us, worst %.1f us over %zu frames, "
                 "peak memory %.1f MB",
                 at(0.5), at(0.99), costs.back(), costs.size(),
                 Application::peakResidentMegabytes());
        Say(buf);
    }
    if (!SceneManager::lastError().empty()) return kExitBadInput;
    return kExitOk;
}

}  // namespace quill
