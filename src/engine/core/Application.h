#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quill {

// Application services the game asks of the platform.
class Application {
public:
    static inline int targetFrameRate = -1;
    static inline std::string version = "1.0";  // a plain number: the update check compares it
    static inline std::string identifier = "com.quill.truckgame";
    static inline std::string companyName = "Quill Studio";
    static inline std::string productName = "Truck Game";
    static inline std::string engineVersion = "quill 1.0";
    static inline std::string platform = "LinuxPlayer";
    static inline bool isHeadless = true;
    // A scenario, autopilot or test run: it depends on nothing else running on the machine, so
    // outside services are reached only at addresses the run itself names (its settings, or a
    // server it started and pointed its content at), never at the shipped defaults.
    static inline bool isolatedRun = false;

    // The user's data folder (prefs, caches, journal). Set from --data-dir or the default.
    static const std::filesystem::path& persistentDataPath();
    // Writes still queued on the data folder's writer thread (DiskWriter) are finished first.
    static void SetPersistentDataPath(std::filesystem::path dir);
    static std::filesystem::path DefaultDataPath();
    // Where the player's runs keep their log: $XDG_STATE_HOME/truckgame, else
    // ~/.local/state/truckgame.
    static std::filesystem::path DefaultStatePath();
    static constexpr const char* kLogFileName = "truckgame.log";

    // Stable per data folder: made once, kept in a file there.
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    // Two-letter code from the environment's locale ("en" when none is set).
    static std::string systemLanguage();

    // Opens an address through the installed opener (the desktop's, or a recorder headless).
    static void OpenURL(const std::string& url);
    using UrlOpener = std::function<void(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
    static const std::vector<std::string>& openedUrls();

    // The most memory the process has held resident so far, in MB (0 where unknown).
    static double peakResidentMegabytes();

    static void Quit();
    static bool quitRequested();
    static void ClearQuit();
};

}  // namespace quill
