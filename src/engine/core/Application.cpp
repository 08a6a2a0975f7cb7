/*
 * Tells the game about its surroundings (folders, device id, host name, language, memory) and
 * carries out its requests to open an address or quit. The methods share one AppState, which has
 * no lock. Its data path is chosen on first use, and the device id is cached beside it because the
 * id is kept in that folder. Quitting is only a flag, which stands until ClearQuit.
 */
#include "engine/core/Application.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/DiskWriter.h"

namespace quill {

namespace {
struct AppState {
    std::filesystem::path dataPath;
    std::string deviceId;
    Application::UrlOpener opener;
    std::vector<std::string> opened;
    bool quit = false;
};
AppState& app() {
    static AppState s;
    return s;
}
}  // namespace

// An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME the result is
// /home/u/.local/share/truckgame. The folder is only named here, not created.
std::filesystem::path Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "truckgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/truckgame";
    return std::filesystem::temp_directory_path() / "truckgame";
}

std::filesystem::path Application::DefaultStatePath() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "truckgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/state/truckgame";
    return std::filesystem::temp_directory_path() / "truckgame";
}

// An empty path means none is chosen yet, so setting "" brings the default back on the next call.
const std::filesystem::path& Application::persistentDataPath() {
    if (app().dataPath.empty()) app().dataPath = DefaultDataPath();
    return app().dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path dir) {
    // What is still queued for the old folder is written there first.
    DiskWriter::FlushMain();
    app().dataPath = std::move(dir);
    app().deviceId.clear();
}

std::string Application::deviceUniqueIdentifier() {
    AppState& s = app();
    if (!s.deviceId.empty()) return s.deviceId;
    auto file = persistentDataPath() / "device-id";
    std::ifstream in(file);
    // The line is read straight into the cache; one that is not 32 characters long is overwritten
    // by the new id below.
    if (in && std::getline(in, s.deviceId) && s.deviceId.size() == 32) return s.deviceId;
    std::random_device rd;
    std::ostringstream id;
    // Four 32-bit numbers at eight hex digits each make the 32 characters checked above; 0x1a2b
    // becomes "00001a2b".
    for (int i = 0; i < 4; ++i) {
        char buf[9];
        snprintf(buf, sizeof buf, "%08x", rd());
        id << buf;
    }
    s.deviceId = id.str();
    std::error_code ec;
    std::filesystem::create_directories(persistentDataPath(), ec);
    auto tmp = file;
    tmp += ".tmp";
    {
        // The stream closes with this block, so its text is flushed before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << s.deviceId << '\n';
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) Debug::LogWarning("device id not stored in " + file.string() + ": " + ec.message());
    return s.deviceId;
}

std::string Application::deviceModel() {
    char host[256] = {};
    // The last byte stays zero, so a cut-off name is still terminated.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) return std::string("PC ") + host;
    return "PC";
}

std::string Application::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
        std::string s(v);
        // "de_DE.UTF-8" gives "de"; "fr" has no separator, so npos leaves the limit at 2.
        return s.substr(0, std::min<size_t>(2, s.find_first_of("_.@")));
    }
    return "en";
}

void Application::OpenURL(const std::string& url) {
    app().opened.push_back(url);
    if (app().opener) {
        app().opener(url);
    } else {
        Debug::Log("open address: " + url);
    }
}

void Application::SetUrlOpener(UrlOpener opener) {
    app().opener = std::move(opener);
}
const std::vector<std::string>& Application::openedUrls() {
    return app().opened;
}
void Application::Quit() {
    app().quit = true;
}
bool Application::quitRequested() {
    return app().quit;
}
void Application::ClearQuit() {
    app().quit = false;
}

double Application::peakResidentMegabytes() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    // A reading of 524288 gives 512.
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace quill
