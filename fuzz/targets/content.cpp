// Scene and template files: read and built into objects as a scene load does, then gone.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/core/Application.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/World.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    const auto file = Application::persistentDataPath() / "fuzz-scene.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        const nlohmann::json doc = ContentLoader::ParseFile(file);
        ContentLoader::Build("scenes/fuzz-scene.json", doc);
    } catch (const ContentError&) {
    }
    World::Get().Reset();
    return 0;
}
