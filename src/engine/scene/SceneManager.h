#pragma once
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quill {

struct Scene {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return handle != 0; }
};

// Progress of an asynchronous load: 0 to 0.9 while the file is read, done after activation.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string name;
    std::future<nlohmann::json> parsed;
    bool ready = false;
    nlohmann::json doc;
};

// Scenes are content files (content/scenes/<name>.json); the build order is content/build.json.
// Loads replace the active scene at the end of the frame; surviving objects stay.
class SceneManager {
public:
    // Reads the build list and hooks the end-of-frame load into the World. Throws ContentError.
    static void Init();
    static const std::vector<std::string>& buildList();
    static int sceneCountInBuildSettings() { return int(buildList().size()); }
    static int BuildIndexOf(const std::string& name);

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Replaces the active scene at once (start-up and tests). Throws ContentError.
    static void LoadSceneNow(const std::string& name);
    static Scene GetActiveScene();

    // Headless runs wait for a file being read at the end of the frame after the request, so
    // a run repeats frame for frame; windowed runs never wait and poll instead.
    static void SetDeterministic(bool on);

    // The last load that failed (bad content, unknown scene), empty if none.
    static const std::string& lastError();
    static void ClearError();
    // Scene files read so far (counted in the frame that reads or waits for one), for telling
    // load frames apart.
    static int filesRead();
    // Called after a scene became active.
    static int AddSceneLoadedListener(std::function<void(const Scene&)> fn);
    static void RemoveSceneLoadedListener(int id);

private:
    static void ProcessPending();
    static void Activate(const std::string& name, const nlohmann::json& doc);
    static std::string FileOf(const std::string& name);
};

}  // namespace quill
