// The GL backend drawing scenes built in code. Each test re-runs itself in a child process
// under a virtual X server (Mesa's software GL) and reads the pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "XvfbRun.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/scene/World.h"
#include "engine/window/Screenshot.h"
#include "engine/window/Window.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVar = "QUILL_GL_TEST_CHILD";
constexpr int kW = 160, kH = 120;

struct Rgb {
    int r, g, b;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class GlRenderBackendTest : public ::testing::Test {
protected:
    // True in the child, where the test body runs; in the parent, runs the child and
    // reports its result.
    bool RunsHere() {
        if (std::getenv(kChildVar)) return true;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::string out;
        const int rc = XvfbRun::Run(
            "'" + fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" + name + "'",
            std::string(kChildVar) + "=1", "640x480x24", out);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return false;
    }

    void SetUp() override {
        if (!std::getenv(kChildVar)) {
            if (!XvfbRun::Available()) GTEST_SKIP() << "xvfb-run is not installed";
            return;
        }
        World::Get().Reset();
        RenderSettings::Reset();
        window = std::make_unique<Window>("gl test", kW, kH, false, false);
        Screen::width = window->pixelWidth();
        Screen::height = window->pixelHeight();
        backend = static_cast<GlRenderBackend*>(
            RenderSystem::Get().SetBackend(std::make_unique<GlRenderBackend>()));
    }
    void TearDown() override {
        if (!std::getenv(kChildVar)) return;
        World::Get().Reset();
        RenderSettings::Reset();
        RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>());
        window.reset();
        Screen::width = 1280;
        Screen::height = 720;
    }

    static Camera* MakeCamera(Vector3 at, CameraClearFlags clear, Color background,
                              float depth = 0) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<Camera>();
        c->clearFlags = clear;
        c->backgroundColor = background;
        c->depth = depth;
        return c;
    }
    static GameObject* MakeCube(Vector3 at, const std::string& material, Color color,
                                const std::string& shader = "Standard") {
        auto m = Material::Create(material);
        m->color = color;
        m->shader = shader;
        GameObject* go = GameObject::Create(material);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }
    // A frame, then the pixel at x, y from the top-left.
    Rgb Draw(int x, int y) {
        World::Get().Tick(1.0 / 60);
        const auto px = Screenshot::ReadFramebuffer(Screen::width, Screen::height);
        const size_t i = (size_t(y) * size_t(Screen::width) + size_t(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static void ExpectNear(Rgb got, Rgb want, int tolerance = 2) {
        EXPECT_NEAR(got.r, want.r, tolerance) << got << " want " << want;
        EXPECT_NEAR(got.g, want.g, tolerance) << got << " want " << want;
        EXPECT_NEAR(got.b, want.b, tolerance) << got << " want " << want;
    }

    std::unique_ptr<Window> window;
    GlRenderBackend* backend = nullptr;
};

TEST_F(GlRenderBackendTest, SolidColourClearAndNoCameraIsBlack) {
    if (!RunsHere()) return;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 0});
    MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {1, 0, 0, 1});
    ExpectNear(Draw(kW / 2, kH / 2), {255, 0, 0});
}

TEST_F(GlRenderBackendTest, SkyIsBlueAboveAndDarkerBelowTheHorizon) {
    if (!RunsHere()) return;
    MakeCamera({0, 0, 0}, CameraClearFlags::Skybox, {1, 0, 0, 1});
    const Rgb up = Draw(kW / 2, 2), down = Draw(kW / 2, kH - 3);
    EXPECT_GT(up.b, up.r) << up;
    EXPECT_GT(up.b, down.b) << up << " " << down;
    // Without a sky material the background colour shows.
    RenderSettings::skybox = nullptr;
    ExpectNear(Draw(kW / 2, 2), {255, 0, 0});
}

TEST_F(GlRenderBackendTest, CamerasDrawInDepthOrderAndDepthOnlyKeepsWhatIsThere) {
    if (!RunsHere()) return;
    MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 0, 1, 1}, 1);
    Camera* first = MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 1, 0, 1}, 0);
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 255});
    first->depth = 2;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 255, 0});
    first->clearFlags = CameraClearFlags::Depth;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 255});
    first->clearFlags = CameraClearFlags::Nothing;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 255});
}

TEST_F(GlRenderBackendTest, UnlitMeshesShowTheirMaterialColourFromOutsideOnly) {
    if (!RunsHere()) return;
    Camera* cam = MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    MakeCube({0, 0, 0}, "GlTestUnlit", {1, 0.5f, 0, 1}, "Unlit/Color");
    ExpectNear(Draw(kW / 2, kH / 2), {255, 128, 0});
    ExpectNear(Draw(2, 2), {0, 0, 0});
    // From inside the cube only its back faces face the camera: culled.
    cam->transform()->SetPosition({0, 0, 0});
    cam->nearClipPlane = 0.01f;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 0});
}

TEST_F(GlRenderBackendTest, LitFacesTowardTheSunAreBrighter) {
    if (!RunsHere()) return;
    const Vector3 sun = GlRenderBackend::SunDirection();
    ASSERT_GT(sun.y, 0);
    // Look down on a cube from above: the top face is lit by the sun, shading below ambient
    // plus sun cannot exceed the material colour.
    Camera* cam = MakeCamera({0, 5, 0}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    MakeCube({0, 0, 0}, "GlTestLit", {0.8f, 0.8f, 0.8f, 1});
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    const Rgb top = Draw(kW / 2, kH / 2);
    const float lambert = std::max(0.0f, sun.y);
    const float want = 0.8f * (0.2f + GlRenderBackend::kSunColor.g * lambert);
    EXPECT_NEAR(top.g, int(std::min(1.0f, want) * 255 + 0.5f), 3) << top;
    // From below the face looks away from the sun: ambient only.
    cam->transform()->SetPosition({0, -5, 0});
    cam->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    const Rgb bottom = Draw(kW / 2, kH / 2);
    EXPECT_NEAR(bottom.g, int(0.8f * 0.2f * 255 + 0.5f), 3) << bottom;
}

TEST_F(GlRenderBackendTest, FogHidesFarMeshesInTheFogColour) {
    if (!RunsHere()) return;
    MakeCamera({0, 0, -100}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    GameObject* cube = MakeCube({0, 0, 0}, "GlTestFogged", {1, 0, 0, 1}, "Unlit/Color");
    cube->transform()->SetLocalScale({20, 20, 20});
    ExpectNear(Draw(kW / 2, kH / 2), {255, 0, 0});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0, 1, 0, 1};
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 50;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 255, 0});
    // Half way into linear fog: half and half.
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 180;
    ExpectNear(Draw(kW / 2, kH / 2), {128, 128, 0}, 4);
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.5f;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 255, 0});
}

TEST_F(GlRenderBackendTest, LinesAreRibbonsOfTheirColours) {
    if (!RunsHere()) return;
    MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-10, 0, 0}, {10, 0, 0}});
    line->SetWidth(0.5f, 0.5f);
    line->SetColors(Color::white(), Color::white());
    ExpectNear(Draw(kW / 2, kH / 2), {255, 255, 255});
    ExpectNear(Draw(kW / 2, 2), {0, 0, 0});
    line->SetColors({0, 0, 1, 1}, {0, 0, 1, 1});
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 255});
    EXPECT_EQ(backend->drawCalls(), 1);
}

}  // namespace
}  // namespace quill::test
