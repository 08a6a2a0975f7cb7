/*
 * Switches the running scene, either at once or through requests that wait for the World's
 * SceneLoad phase. Init reads the build list and registers the hook that runs ProcessPending;
 * without it, requests are recorded but this code doesn't act on them. A plain request is one
 * stored name, while asynchronous ones are parsed on another thread and queued. Both end in
 * Activate, which builds the new scene, replaces the old one and tells the listeners. All of this
 * shares one State, including the text of the last error.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/World.h"

namespace quill {

namespace {
struct State {
    bool initialised = false;
    std::vector<std::string> build;
    Scene active;
    std::string pending;  // a plain load requested this frame
    int filesRead = 0;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::string error;
    std::vector<std::pair<int, std::function<void(const Scene&)>>> listeners;
    int nextListener = 1;
    int hook = 0;
    bool deterministic = true;
};
State& state() {
    static State s;
    return s;
}

bool KnownName(const std::string& name) {
    // Scene names are file names inside content/scenes, nothing else.
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos;
}
}  // namespace

void SceneManager::Init() {
    State& s = state();
    auto file = ContentLoader::ContentRoot() / "build.json";
    auto doc = ContentLoader::ParseFile(file);
    std::string where = ContentLoader::DisplayName(file);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(where + ": \"scenes\" must be a list of scene names");
    // Cleared only after the file has parsed and has the right shape, so a missing or malformed
    // file leaves the previous list in place.
    s.build.clear();
    for (auto& n : doc["scenes"]) {
        // The type test must come first: converting a non-string value would throw the JSON
        // library's own exception instead of a ContentError.
        if (!n.is_string() || !KnownName(n))
            throw ContentError(where + ": \"scenes\" holds a bad name: " + n.dump());
        s.build.push_back(n);
    }
    // Calling Init again, for example after the content root changes, rereads the list but adds no
    // second hook.
    if (!s.hook) s.hook = World::Get().AddHook(World::Phase::SceneLoad, [] { ProcessPending(); });
    s.initialised = true;
}

const std::vector<std::string>& SceneManager::buildList() {
    return state().build;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& b = state().build;
    auto it = std::find(b.begin(), b.end(), name);
    // A scene outside the build list gets -1 and can still be loaded by name.
    return it == b.end() ? -1 : int(it - b.begin());
}

std::string SceneManager::FileOf(const std::string& name) {
    return (ContentLoader::ContentRoot() / "scenes" / (name + ".json")).string();
}

void SceneManager::LoadScene(const std::string& name) {
    if (!KnownName(name)) {
        state().error = "Scene '" + name + "' couldn't be loaded: not a scene name";
        Debug::LogError(state().error);
        return;
    }
    // Only the name is kept, so a second request before the next SceneLoad phase replaces the
    // first, and a missing file is noticed only then.
    state().pending = name;
}

void SceneManager::LoadScene(int buildIndex) {
    auto& b = state().build;
    // With three scenes in the list, 0 to 2 pass.
    if (buildIndex < 0 || buildIndex >= int(b.size())) {
        state().error = "Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded: the build list has " + std::to_string(b.size());
        Debug::LogError(state().error);
        return;
    }
    LoadScene(b[buildIndex]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->name = name;
    if (!KnownName(name)) {
        state().error = "Scene '" + name + "' couldn't be loaded: not a scene name";
        Debug::LogError(state().error);
        return op;
    }
    std::string file = FileOf(name);
    // Reading and parsing happen off the main thread; building happens at activation.
    op->parsed = std::async(std::launch::async, [file] { return ContentLoader::ParseFile(file); });
    state().async.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto& b = state().build;
    if (buildIndex < 0 || buildIndex >= int(b.size())) {
        state().error =
            "Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded";
        Debug::LogError(state().error);
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(b[buildIndex]);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    if (!KnownName(name)) throw ContentError("'" + name + "' is not a scene name");
    // Counted before parsing, so a file that fails to load is included. Errors are thrown to the
    // caller here, not stored in the state.
    ++state().filesRead;
    auto doc = ContentLoader::ParseFile(FileOf(name));
    Activate(name, doc);
}

int SceneManager::filesRead() {
    return state().filesRead;
}

Scene SceneManager::GetActiveScene() {
    return state().active;
}
void SceneManager::SetDeterministic(bool on) {
    state().deterministic = on;
}
const std::string& SceneManager::lastError() {
    return state().error;
}
void SceneManager::ClearError() {
    state().error.clear();
}

int SceneManager::AddSceneLoadedListener(std::function<void(const Scene&)> fn) {
    // The id stored with the listener is the one returned on the next line, where the counter then
    // moves on: 1 for the first, 2 for the second.
    state().listeners.emplace_back(state().nextListener, std::move(fn));
    return state().nextListener++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(state().listeners, [id](auto& l) { return l.first == id; });
}

void SceneManager::Activate(const std::string& name, const nlohmann::json& doc) {
    World& w = World::Get();
    std::string file = ContentLoader::DisplayName(FileOf(name));
    // Build first: a broken scene leaves the current one running.
    std::vector<GameObject*> roots = ContentLoader::Build(file, doc);
    int old = w.activeScene();
    int handle = w.NewScene();
    w.UnloadScene(old);
    w.SetActiveScene(handle);
    State& s = state();
    // Set before the objects are committed, so code that runs during Commit already sees the new
    // scene from GetActiveScene.
    s.active = {handle, name, BuildIndexOf(name)};
    for (GameObject* r : roots) w.Commit(r, handle);
    // Iterates over a copy, because a listener may add or remove listeners while it runs; such
    // changes take effect from the next load.
    auto listeners = s.listeners;
    for (auto& listener : listeners) {
        auto& fn = listener.second;  // a structured binding clang 14 cannot capture
        World::Guard("scene-loaded listener", [&] { fn(s.active); });
    }
}

void SceneManager::ProcessPending() {
    State& s = state();
    for (auto& op : s.async) {
        // In deterministic mode the wait is skipped and get() below blocks until parsing ends, so
        // the frame of activation doesn't depend on disk speed. Otherwise an unfinished file is
        // left for a later pass. After get() the future is no longer valid, which keeps a failed
        // load from being tried again.
        if (!op->ready && op->parsed.valid() &&
            (s.deterministic ||
             op->parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
            ++s.filesRead;  // this frame waited for the file, or took it over
            try {
                op->doc = op->parsed.get();
                op->ready = true;
                // Progress stays at 0.9 while allowSceneActivation is false; activation moves it
                // to 1.
                op->progress = 0.9f;
            } catch (const std::exception& e) {
                s.error = e.what();
                Debug::LogError(std::string("Scene '") + op->name +
                                "' couldn't be loaded: " + e.what());
                op->isDone = true;
            }
        }
    }
    // First finished, first activated; a plain load asked this frame wins over both.
    if (!s.pending.empty()) {
        // Emptied before loading, so a failing scene isn't retried each frame and a request made
        // during the load survives for the next pass.
        std::string name = std::exchange(s.pending, "");
        try {
            LoadSceneNow(name);
        } catch (const std::exception& e) {
            s.error = e.what();
            Debug::LogError("Scene '" + name + "' couldn't be loaded: " + e.what());
        }
        // Asynchronous loads that are ready stay queued and may activate in a later pass,
        // replacing this scene.
        return;
    }
    for (auto& op : s.async) {
        if (op->ready && op->allowSceneActivation && !op->isDone) {
            try {
                Activate(op->name, op->doc);
            } catch (const std::exception& e) {
                s.error = e.what();
                Debug::LogError("Scene '" + op->name + "' couldn't be loaded: " + e.what());
            }
            op->progress = 1;
            op->isDone = true;
            // At most one scene is activated per pass; others that are ready wait their turn in
            // request order.
            break;
        }
    }
    // Drops finished operations from the queue; callers who kept the shared pointer can still read
    // the result.
    std::erase_if(s.async, [](auto& op) { return op->isDone; });
}

}  // namespace quill
