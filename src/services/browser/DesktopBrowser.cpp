/*
 * Opens addresses by starting a desktop program as a child process. Open journals and logs first,
 * then stops for headless runs and unsuitable addresses, and otherwise passes the command to the
 * launcher or Spawn. Spawn keeps each child's pid in shared state, which ReapFinished and
 * WaitForChildren empty again.
 */
#include "services/browser/DesktopBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "services/journal/Journal.h"

extern char** environ;

namespace quill {

namespace {

struct BrowserState {
    DesktopBrowser::Launcher launcher;
    std::vector<pid_t> children;
};

// Built on first use, so it is ready even when called while other globals are still being
// initialized.
BrowserState& state() {
    static BrowserState s;
    return s;
}

void ReapFinished() {
    // With WNOHANG, waitpid returns 0 for a child still running, which stays listed. ECHILD means
    // there is no such child left to wait for, so its pid is dropped too.
    std::erase_if(state().children, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

const bool installed = [] {
    Application::SetUrlOpener(&DesktopBrowser::Open);
    World::Get().AddHook(World::Phase::SceneLoad, [] { ReapFinished(); });
    return true;
}();

}  // namespace

std::vector<std::string> DesktopBrowser::CommandFor(const std::string& url) {
    return {"xdg-open", url};
}

void DesktopBrowser::SetLauncher(Launcher launcher) {
    state().launcher = std::move(launcher);
}

void DesktopBrowser::Open(const std::string& url) {
    (void)installed;
    Journal::Append({{"service", "browser"}, {"call", "open"}, {"url", url}});
    Debug::Log("open address: " + url);
    if (Application::isHeadless) return;
    // xdg-open would read a leading dash as one of its options.
    if (url.empty() || url.front() == '-') {
        Debug::LogError("open address: not handed to the desktop: \"" + url + "\"");
        return;
    }
    const auto command = CommandFor(url);
    if (state().launcher) {
        state().launcher(command);
    } else {
        Spawn(command);
    }
}

bool DesktopBrowser::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // posix_spawnp takes non-const pointers but does not change the texts. They point into `argv`,
    // which must outlive the call, and the list must end with a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The error number is the return value itself, not errno.
    if (rc != 0) {
        Debug::LogError("open address: cannot start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    state().children.push_back(pid);
    return true;
}

void DesktopBrowser::WaitForChildren() {
    for (pid_t pid : std::exchange(state().children, {})) {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated until the child is collected or
        // another error ends it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace quill
