#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quill {

// The game's address opener (Application::OpenURL), installed when the program starts. Every
// address is journaled as {"service":"browser","call":"open","url":...} and logged; windowed,
// it is also handed to the desktop's opener, `xdg-open URL`, started directly (posix_spawnp,
// no shell), so nothing in an address is ever interpreted. Headless runs only record.
class DesktopBrowser {
public:
    static void Open(const std::string& url);

    // The program and arguments started for `url`.
    static std::vector<std::string> CommandFor(const std::string& url);

    // What starts the command; the default is Spawn. Tests put a recorder here.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);  // nullptr: back to Spawn

    // Starts argv[0] (looked up in PATH) with these arguments and stdin from /dev/null, without
    // waiting; the child is reaped at the end of a later frame. False (and an error logged)
    // when it cannot be started.
    static bool Spawn(const std::vector<std::string>& argv);
    // Waits for every child started by Spawn (tests, tools).
    static void WaitForChildren();
};

}  // namespace quill
