/*
 * Points a fuzzing process at its own temporary home and data folder, once, and cuts an input in
 * two at its first NUL byte.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/ContentLoader.h"

namespace quill::fuzz {

void Prepare() {
    static const bool once = [] {
        char tmpl[] = "/tmp/truckgame-fuzz-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so tmpl must be a writable array.
        if (!mkdtemp(tmpl)) std::abort();
        const std::filesystem::path dir = tmpl;
        setenv("HOME", tmpl, 1);
        Application::SetPersistentDataPath(dir);
        Application::isolatedRun = true;
        ContentLoader::SetContentRoot(QUILL_FUZZ_CONTENT_DIR);
        Debug::SetLogEnabled(false);
        Debug::SetOutput([](LogLevel, const std::string&) {});  // the parsers' complaints
        // atexit takes a plain function pointer, so the lambda cannot capture dir and asks for the
        // path again.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Application::persistentDataPath(), ec);
        });
        return true;
    }();
    (void)once;
}

std::pair<std::string, std::string> SplitAtNul(const uint8_t* data, size_t size) {
    const std::string all = Text(data, size);
    const size_t nul = all.find('\0');
    if (nul == std::string::npos) return {all, ""};
    // Later NULs stay in the second part.
    return {all.substr(0, nul), all.substr(nul + 1)};
}

}  // namespace quill::fuzz
