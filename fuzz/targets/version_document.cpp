// The app-version document: as the game's update check reads an answer, and as the dev
// server checks the file it serves.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "ServerError.h"
#include "VersionDocument.h"
#include "engine/core/Application.h"
#include "game/social/MDownload.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    const std::string text = fuzz::Text(data, size);
    try {
        (void)MDownload::Parse(text);
    } catch (const std::invalid_argument&) {
    }
    (void)MDownload::ParseVersion(text);
    const auto file = Application::persistentDataPath() / "version.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    try {
        (void)apiserver::VersionDocument::Read(file);
    } catch (const apiserver::ServerError&) {
    }
    return 0;
}
