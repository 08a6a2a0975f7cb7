#include "XvfbRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quill::test {

namespace {

// Sanitizer builds of the programs started here: SDL keeps a D-Bus connection to the end and
// Mesa unloads its driver before the leak report runs, so what they hold at exit reads as
// leaks we cannot free. Leaks of our own code are checked by the in-process tests.
std::string SanitizerEnv() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS='") + (asan ? std::string(asan) + ":" : "") +
           "detect_leaks=0'";
}

}  // namespace

bool XvfbRun::Available() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

std::filesystem::path XvfbRun::BinDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

int XvfbRun::Run(const std::string& command, const std::string& env, const std::string& screen,
                 std::string& output) {
    static std::atomic<int> runs{0};
    const int n = runs++;
    const auto log = std::filesystem::temp_directory_path() /
                     ("quill-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".txt");
    // Tests run in parallel each start their own server; -n spreads their display numbers.
    std::ostringstream cmd;
    cmd << "timeout 180 xvfb-run -a -n " << 100 + (getpid() * 7 + n) % 800 << " -s '-screen 0 "
        << screen << "' env SDL_AUDIODRIVER=dummy " << SanitizerEnv() << " " << env << " "
        << command << " > '" << log.string() << "' 2>&1";
    const int rc = std::system(cmd.str().c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(log);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace quill::test
