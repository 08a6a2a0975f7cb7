#include "WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace truckgame {

std::string WindowModule::Path() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (self.parent_path() / QUILL_WINDOW_MODULE).lexically_normal().string();
}

bool WindowModule::Load(std::string& error) {
    const std::string path = Path();
    if (path.empty()) {
        error = "cannot find where the program is (/proc/self/exe)";
        return false;
    }
    // Kept open to the end: the runner holds its loop, and the mixer and GL state live in it.
    if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        const char* why = dlerror();
        error = "cannot open the windowed module " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    return true;
}

}  // namespace truckgame
