// Every content file the game ships loads without error; a broken one fails here with the file,
// object and field named.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/sceneloader/SceneLoaderSettings.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

// Runs the shipped content through the engine's own loaders and turns each ContentError or logged
// problem into a test failure. Scenes, templates, materials with their textures, models and data
// assets are covered by separate tests, which share the process-wide World and Resources and
// therefore clean both up through the fixture. The function below supplies the sorted .json files
// of a folder and gives an empty list for a missing one, so a loop over it passes silently unless
// the test also checks a count.
std::vector<fs::path> FilesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::exists(dir)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override {
        Resources::Clear();
        World::Get().Reset();
    }
};

TEST_F(ContentFiles, BuildListNamesExistingScenesAndEveryOneLoads) {
    // Fills the build list the next checks read, so a failure here ends the test at once.
    ASSERT_NO_THROW(SceneManager::Init());
    ASSERT_FALSE(SceneManager::buildList().empty());
    for (const auto& name : SceneManager::buildList())
        EXPECT_TRUE(fs::exists(ContentLoader::ContentRoot() / "scenes" / (name + ".json")))
            << "build.json names a scene that has no file: " << name;
    // Goes over the scene files on disk rather than the build list, so a scene that build.json
    // leaves out is loaded as well.
    for (const auto& file : FilesUnder(ContentLoader::ContentRoot() / "scenes")) {
        SCOPED_TRACE(file.string());
        // Caught inside the loop, so one broken scene is reported and the following ones are still
        // tried.
        try {
            SceneManager::LoadSceneNow(file.stem().string());
            EXPECT_EQ(SceneManager::GetActiveScene().name, file.stem().string());
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(ContentFiles, EveryTemplateLoads) {
    const fs::path root = ContentLoader::ContentRoot() / "resources";
    for (const auto& file : FilesUnder(root)) {
        // Turns a file into the path Resources::Load takes: resources/A/B.json becomes "A/B".
        std::string path = fs::relative(file, root).replace_extension().string();
        SCOPED_TRACE(path);
        auto doc = ContentLoader::ParseFile(file);
        // Data assets (no "objects") are read by their own owners' tests.
        if (!doc.is_object() || !doc.contains("objects")) continue;
        try {
            EXPECT_NE(Resources::Load(path), nullptr);
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Data assets are read with their owners' loaders, which log what they leave out.
// A material naming a texture needs its image (the window would draw a stand-in pattern
// otherwise), a power of two on each side so it mipmaps and tiles; every model file loads.
TEST_F(ContentFiles, EveryMaterialsTextureAndEveryModelIsThere) {
    int textured = 0;
    for (const auto& file : FilesUnder(ContentLoader::ContentRoot() / "resources" / "Materials")) {
        const std::string name = file.stem().string();
        MaterialPtr m;
        ASSERT_NO_THROW(m = Material::Load(name)) << name;
        // A material without a texture is valid and needs no image; it is also left out of the
        // count.
        if (m->mainTexture.empty()) continue;
        ++textured;
        const fs::path image = ContentLoader::ContentRoot() / "textures" / (m->mainTexture + ".png");
        int w = 0, h = 0, n = 0;
        // stbi_info reads the size from the image's header without decoding the pixels, which
        // keeps a pass over all textures cheap.
        ASSERT_TRUE(stbi_info(image.c_str(), &w, &h, &n))
            << file.filename() << ": mainTexture \"" << m->mainTexture << "\" has no image " << image;
        // w & (w - 1) clears the lowest set bit, leaving 0 just for a power of two: 256 & 255 is
        // 0, while 300 & 299 is 296. The w > 0 test is needed because 0 would pass the bit test.
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0)
            << image << " is " << w << "x" << h;
    }
    // Guards against a loop that checked nothing, as with a moved Materials folder or a field that
    // no longer loads.
    EXPECT_GT(textured, 10) << "the city's surfaces are textured";
    const fs::path models = ContentLoader::ContentRoot() / "models";
    int count = 0;
    // Looks at the top level of the folder alone, since Mesh::Load is given the bare file stem. A
    // missing folder makes the iterator throw, which fails the test.
    for (auto& e : fs::directory_iterator(models)) {
        if (e.path().extension() != ".obj") continue;
        ++count;
        MeshPtr mesh;
        ASSERT_NO_THROW(mesh = Mesh::Load(e.path().stem().string())) << e.path();
        ASSERT_NE(mesh, nullptr) << e.path();
        EXPECT_FALSE(mesh->triangles.empty()) << e.path();
    }
    EXPECT_GT(count, 0);
}

// The loaders report bad entries through the log instead of throwing, so the log is captured
// around them and has to hold no warning or error at the end.
TEST_F(ContentFiles, DataAssetsLoadWithoutComplaint) {
    std::vector<std::string> problems;
    int cap = Debug::AddCapture([&](LogLevel l, const std::string& m) {
        // Info lines are ignored, and so are lines starting with "PlayerPrefs:" whatever their
        // level, since they concern stored preferences and not shipped content.
        if (l != LogLevel::Info && m.rfind("PlayerPrefs:", 0) != 0) problems.push_back(m);
    });
    auto loader = SceneLoaderSettings::Load();
    EXPECT_FALSE(loader.scenes.empty());
    EXPECT_NE(loader.Find("GamePlay"), nullptr);

    // Reset comes first so that Initialize reads the tables again while the capture is listening,
    // instead of keeping what an earlier test loaded.
    LocalizationManager::Reset();
    LocalizationManager::Initialize();
    ASSERT_FALSE(LocalizationManager::languages().empty());
    for (const auto& lang : LocalizationManager::languages()) {
        if (!lang.enabled) continue;
        EXPECT_TRUE(LocalizationManager::SetCurrentLanguage(lang.code)) << lang.code;
        EXPECT_TRUE(
            fs::exists(ContentLoader::ContentRoot() / "localization" / (lang.code + ".json")))
            << lang.code;
    }
    LocalizationManager::Reset();
    Debug::RemoveCapture(cap);
    // GoogleTest evaluates the streamed message on failure alone, so front() is not reached when
    // the list is empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace quill::test
