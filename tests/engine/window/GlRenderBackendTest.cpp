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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/BlobShadows.h"
#include "engine/window/CameraViewport.h"
#include "engine/window/Screenshot.h"
#include "engine/window/Window.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

// RunsHere sets this variable for the child process. Only its presence is tested, so its value
// does not matter.
constexpr const char* kChildVar = "QUILL_GL_TEST_CHILD";
// The window asked for is 160 by 120. Every probe point below is given against this size, so
// changing it moves what the tests look at.
constexpr int kW = 160, kH = 120;

struct Rgb {
    int r, g, b;
};
// Lets the assertions print a colour as (r, g, b) when they fail.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// In the parent process SetUp makes neither window nor backend, so a test body must leave as soon
// as RunsHere returns false. Only in the child are window and backend set and the Draw helper
// usable.
class GlRenderBackendTest : public ::testing::Test {
protected:
    // True in the child, where the test body runs; in the parent, runs the child and
    // reports its result.
    bool RunsHere() {
        // Tested first, because the child runs this same function and would otherwise start a
        // child of its own without end.
        if (std::getenv(kChildVar)) return true;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name joined as gtest's filter expects them, so that the child runs
        // exactly the current test.
        const std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::string out;
        // The link is resolved here because /proc/self names whichever process reads it, which in
        // the command would no longer be the test binary. The quotes keep a path with spaces in
        // one piece.
        const int rc = XvfbRun::Run(
            "'" + fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" + name + "'",
            std::string(kChildVar) + "=1", "640x480x24", out);
        EXPECT_EQ(rc, 0) << out;
        // An exit code of 0 is not enough: gtest also returns 0 when the filter matches nothing or
        // the test is skipped. The summary line proves that one test ran and passed.
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return false;
    }

    // The parent only checks that xvfb-run exists; a skip here keeps the test body from running.
    // The child builds the scene state from nothing, with the window before the backend, since GL
    // calls need a context.
    void SetUp() override {
        if (!std::getenv(kChildVar)) {
            if (!XvfbRun::Available()) GTEST_SKIP() << "xvfb-run is not installed";
            return;
        }
        World::Get().Reset();
        RenderSettings::Reset();
        window = std::make_unique<Window>("gl test", kW, kH, false, false);
        // Taken from the window's pixel size rather than kW and kH, because Draw reads back and
        // indexes by Screen.
        Screen::width = window->pixelWidth();
        Screen::height = window->pixelHeight();
        // The render system takes ownership; backend is a plain pointer that stays good only until
        // TearDown installs another one.
        backend = static_cast<GlRenderBackend*>(
            RenderSystem::Get().SetBackend(std::make_unique<GlRenderBackend>()));
    }
    // Undoes SetUp in reverse: the GL backend is replaced while the window still exists, and only
    // then does the window go.
    void TearDown() override {
        if (!std::getenv(kChildVar)) return;
        World::Get().Reset();
        RenderSettings::Reset();
        RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>());
        window.reset();
        Screen::width = 1280;
        Screen::height = 720;
    }

    // An unrotated camera looks along +z, which is why the tests stand it at z = -5 to see a cube
    // at the origin. Cameras with a higher depth draw later, over the others.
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
    // The cube is one unit wide and centred on the given point, so a ground at y = -0.5 with
    // height 1 has its top at y = 0. The material is shared, so a change made through
    // sharedMaterial() shows in the next Draw.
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
        // The tick renders the frame, so a change to the scene made before Draw is already in the
        // pixels read after it.
        World::Get().Tick(1.0 / 60);
        const auto px = Screenshot::ReadFramebuffer(Screen::width, Screen::height);
        // Three bytes a pixel, rows from the top. With a width of 160, the point (80, 60) starts
        // at (60 * 160 + 80) * 3 = 29040. Nothing checks the range, so x and y must lie on the
        // screen.
        const size_t i = (size_t(y) * size_t(Screen::width) + size_t(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // The tolerance is in steps of 255 for each channel and absorbs rounding: a colour of 0.5 is
    // 127.5 and may be read as 127 or 128.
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
    // The camera is level, so the horizon crosses the middle of the picture. The red background
    // would fail the blue comparison below if it were drawn in place of the sky.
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
    // The camera with the higher depth is created first, so the blue result needs sorting by depth
    // and not by creation order.
    MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 0, 1, 1}, 1);
    Camera* first = MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 1, 0, 1}, 0);
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 255});
    // Green now draws last and its clear covers the blue.
    first->depth = 2;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 255, 0});
    // Green still draws last but clears only the depth buffer, so the blue from the camera before
    // it stays.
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
    // The cube does not reach the corner, where the clear colour must remain.
    ExpectNear(Draw(2, 2), {0, 0, 0});
    // From inside the cube only its back faces face the camera: culled.
    cam->transform()->SetPosition({0, 0, 0});
    // The walls are half a unit away. A near plane this close rules out clipping, so black can
    // only come from culling.
    cam->nearClipPlane = 0.01f;
    ExpectNear(Draw(kW / 2, kH / 2), {0, 0, 0});
}

TEST_F(GlRenderBackendTest, LitFacesTowardTheSunAreBrighter) {
    if (!RunsHere()) return;
    const Vector3 sun = GlRenderBackend::SunDirection();
    // With the sun at or below the horizon the top face would get ambient light only and the test
    // would prove nothing.
    ASSERT_GT(sun.y, 0);
    // Look down on a cube from above: the top face is lit by the sun, shading below ambient
    // plus sun cannot exceed the material colour.
    Camera* cam = MakeCamera({0, 5, 0}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    MakeCube({0, 0, 0}, "GlTestLit", {0.8f, 0.8f, 0.8f, 1});
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    const Rgb top = Draw(kW / 2, kH / 2);
    // Lambert's factor is the dot product of normal and sun direction. The top face's normal is
    // (0, 1, 0), which leaves just sun.y.
    const float lambert = std::max(0.0f, sun.y);
    // Material colour times the sum of ambient and sun light, clamped to 1 in the check below.
    const float want = 0.8f * (0.2f + GlRenderBackend::kSunColor.g * lambert);
    EXPECT_NEAR(top.g, int(std::min(1.0f, want) * 255 + 0.5f), 3) << top;
    // From below the face looks away from the sun: ambient only.
    cam->transform()->SetPosition({0, -5, 0});
    cam->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    const Rgb bottom = Draw(kW / 2, kH / 2);
    // 0.8 * 0.2 * 255 is 40.8, so about 41 is expected, with no share from the sun.
    EXPECT_NEAR(bottom.g, int(0.8f * 0.2f * 255 + 0.5f), 3) << bottom;
}

TEST_F(GlRenderBackendTest, TheSunsShadowDarkensTheGroundBehindABodyOnly) {
    if (!RunsHere()) return;
    const Vector3 sun = GlRenderBackend::SunDirection();
    Camera* cam = MakeCamera({0, 12, 0}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    GameObject* ground = MakeCube({0, -0.5f, 0}, "GlTestShadowGround", {0.8f, 0.8f, 0.8f, 1});
    ground->transform()->SetLocalScale({60, 1, 60});
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    // A body 3 m up on the line from the ground's centre toward the sun.
    MakeCube(sun * (3 / sun.y), "GlTestShadowBody", {0.8f, 0.8f, 0.8f, 1});
    const Rgb shaded = Draw(kW / 2, kH / 2);
    const Rgb aside = Draw(kW / 2 + 25, kH - 10);  // toward the body's far side, in the sun
    // The same pixel of the same scene without shadows, so the difference can only come from the
    // shadow.
    backend->shadows = false;
    const Rgb unshadowed = Draw(kW / 2, kH / 2);
    backend->shadows = true;
    EXPECT_NEAR(shaded.g, int(0.8f * 0.2f * 255 + 0.5f), 6) << "ambient only: " << shaded;
    // Shaded ground is near 41, so the lit pixels must come out above roughly 100.
    EXPECT_GT(unshadowed.g, shaded.g + 60) << unshadowed << " " << shaded;
    EXPECT_GT(aside.g, shaded.g + 60) << aside;
}

TEST_F(GlRenderBackendTest, ATextureWithAnImageShowsItMipmappedAndOthersFallBack) {
    if (!RunsHere()) return;
    MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    GameObject* cube = MakeCube({0, 0, 0}, "GlTestImage", {1, 1, 1, 1}, "Unlit/Texture");
    auto m = cube->GetComponent<MeshRenderer>()->sharedMaterial();
    m->mainTexture = "Grass";  // content/textures/Grass.png: greens
    const Rgb near = Draw(kW / 2, kH / 2);
    // The tint is white, so the green cast can only come from the image.
    EXPECT_GT(near.g, near.r + 20) << near;
    EXPECT_GT(near.g, near.b + 40) << near;
    // Far away (a few pixels on screen) it shows the image's mean colour, not a speckle.
    cube->transform()->SetPosition({0, 0, 400});
    cube->transform()->SetLocalScale({40, 40, 1});
    // Neighbouring pixels would differ strongly if each picked a single texel; averaged mip levels
    // bring them within 6 steps.
    const Rgb a = Draw(kW / 2, kH / 2), b = Draw(kW / 2 + 1, kH / 2 + 1);
    EXPECT_NEAR(a.g, b.g, 6) << a << " " << b;
    EXPECT_GT(a.g, a.b + 30) << a;
    // A name with no image, or one that would leave the folder, is drawn as the pattern.
    cube->transform()->SetPosition({0, 0, 0});
    cube->transform()->SetLocalScale({1, 1, 1});
    // Joined to the texture folder this path would lead back to the same green image. Equal red
    // and green therefore show that the name was refused.
    m->mainTexture = "../textures/Grass";
    const Rgb escaped = Draw(kW / 2, kH / 2);
    EXPECT_EQ(escaped.r, escaped.g) << "grey pattern, not the image: " << escaped;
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
    // The camera is at z = -100 and the cube's front face at z = -10, 90 units away and past the
    // fog's end at 50, so only fog colour is left.
    ExpectNear(Draw(kW / 2, kH / 2), {0, 255, 0});
    // Half way into linear fog: half and half.
    RenderSettings::fogStartDistance = 0;
    // At 90 units the share of the mesh colour is (180 - 90) / 180 = 0.5, so red and green both
    // come to about 128.
    RenderSettings::fogEndDistance = 180;
    ExpectNear(Draw(kW / 2, kH / 2), {128, 128, 0}, 4);
    RenderSettings::fogMode = FogMode::Exponential;
    // The factor exp(-0.5 * 90) is practically zero, so the mesh vanishes in the fog again.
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
    // Three frames have been drawn by now, so the count covers one frame only, and a line of two
    // points takes a single call.
    EXPECT_EQ(backend->drawCalls(), 1);
}

TEST_F(GlRenderBackendTest, TheScenesSunLightsByItsDirectionColourAndIntensity) {
    if (!RunsHere()) return;
    Camera* cam = MakeCamera({0, 5, 0}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    MakeCube({0, 0, 0}, "GlTestSunLit", {0.8f, 0.8f, 0.8f, 1});
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // straight down
    // Once the scene has this light, it replaces the backend's default sun. It shines straight
    // down on the top face, so Lambert's factor is 1 and drops out of the expected value.
    auto* sun = sunObject->AddComponent<Light>();
    sun->color = {1, 0.5f, 0.25f, 1};
    struct Case {
        float intensity;
        Color colour;
    };
    for (const Case& c :
         {Case{1, {1, 0.5f, 0.25f, 1}}, Case{0.5f, {1, 1, 1, 1}}, Case{0, {1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.intensity);
        sun->intensity = c.intensity;
        sun->color = c.colour;
        // For the first case red is 0.8 * (0.2 + 1) = 0.96, or 245, and green is 0.8 * (0.2 + 0.5)
        // = 0.56, or 143. Intensity 0 leaves the ambient 41.
        auto want = [&](float ch) {
            return int(std::min(1.0f, 0.8f * (0.2f + ch * c.intensity)) * 255 + 0.5f);
        };
        ExpectNear(Draw(kW / 2, kH / 2), {want(c.colour.r), want(c.colour.g), want(c.colour.b)}, 3);
    }
    // A point light is not the sun: the default one shines again.
    sun->type = LightType::Point;
    // The loop ended at intensity 0, which would hide a light still wrongly taken for the sun. At
    // 1 such a light would turn the top face to about 245.
    sun->intensity = 1;
    const float lambert = std::max(0.0f, GlRenderBackend::SunDirection().y);
    const Rgb top = Draw(kW / 2, kH / 2);
    EXPECT_NEAR(
        top.g,
        int(std::min(1.0f, 0.8f * (0.2f + Light::kDefaultSunColor.g * lambert)) * 255 + 0.5f), 3)
        << top;
}

TEST_F(GlRenderBackendTest, NamedTexturesShowAPatternThatMovesWithTheOffset) {
    if (!RunsHere()) return;
    MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    GameObject* cube = MakeCube({0, 0, 0}, "GlTestChecker", {1, 1, 1, 1}, "Unlit/Texture");
    auto m = cube->GetComponent<MeshRenderer>()->sharedMaterial();
    ExpectNear(Draw(kW / 2, kH / 2), {255, 255, 255});  // no texture: plain colour
    // The face's centre is uv (0.5, 0.5): four checks a unit put it in a dark one; an eighth of
    // a unit along moves a light one under it.
    m->mainTexture = "Checker";
    const Rgb dark = Draw(kW / 2, kH / 2);
    // The dark checks are a light grey, so both bounds are needed to tell them from the white ones
    // and from black.
    EXPECT_LT(dark.g, 215) << dark;
    EXPECT_GT(dark.g, 180) << dark;
    m->mainTextureOffset = {0.125f, 0};
    ExpectNear(Draw(kW / 2, kH / 2), {255, 255, 255}, 3);
}

TEST_F(GlRenderBackendTest, BodiesCastASoftBlobOnTheGroundBelow) {
    if (!RunsHere()) return;
    Camera* cam = MakeCamera({0, 10, 0}, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    // The mask has one bit for each layer: 1 is layer 0, where the ground is, while the body's
    // layer 3 would need the value 8.
    cam->cullingMask = 1;  // the ground's layer only: the body is not drawn, its shadow is
    GameObject* ground = MakeCube({0, -0.5f, 0}, "GlTestGround", {1, 1, 1, 1}, "Unlit/Color");
    ground->transform()->SetLocalScale({40, 1, 40});
    ground->AddComponent<BoxCollider>();
    GameObject* body = MakeCube({0, 1.5f, 0}, "GlTestBody", {1, 0, 0, 1});
    body->layer = 3;
    body->AddComponent<BoxCollider>();
    // Kinematic, so that the body keeps its height through the ticks that Draw runs.
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ExpectNear(Draw(kW / 2, kH / 2), {255, 255, 255});
    BlobShadows::Install();
    const Rgb under = Draw(kW / 2, kH / 2);
    const Rgb aside = Draw(4, 4);
    BlobShadows::Uninstall();
    EXPECT_LT(under.r, 200) << under;
    EXPECT_EQ(under.r, under.g) << "the shadow is grey: " << under;
    ExpectNear(aside, {255, 255, 255});
    // Higher up it fades; out of reach it goes.
    body->transform()->SetPosition({0, 5, 0});
    BlobShadows::Install();
    const Rgb higher = Draw(kW / 2, kH / 2);
    // Half the body's height hangs below its centre, so the margin of 3 still leaves its underside
    // out of reach. It may even rise past the camera without spoiling the view, as its layer is
    // masked out.
    body->transform()->SetPosition({0, BlobShadows::kMaxHeight + 3, 0});
    const Rgb gone = Draw(kW / 2, kH / 2);
    BlobShadows::Uninstall();
    EXPECT_GT(higher.r, under.r) << higher << " " << under;
    ExpectNear(gone, {255, 255, 255});
}

TEST_F(GlRenderBackendTest, ACameraAimedAtAUiRectangleDrawsOnlyThere) {
    if (!RunsHere()) return;
    // The UI lays out on the canvas size, which SetUp leaves alone, so it has to match the window
    // for panel and pixels to agree.
    Canvas::SetScreenSize({float(kW), float(kH)});
    MakeCamera({0, 0, -5}, CameraClearFlags::SolidColor, {1, 0, 0, 1}, 0);
    Camera* map = MakeCamera({0, 10, 0}, CameraClearFlags::SolidColor, {0, 1, 0, 1}, 1);
    map->orthographic = true;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    GameObject* panel = GameObject::Create("MapPanel");
    panel->transform()->SetParent(canvas->transform(), false);
    auto* rt = panel->AddComponent<RectTransform>();
    // Anchors and pivot at (1, 1) pin the panel's top-right corner to the canvas's. At 40 by 30 it
    // covers x from 120 to 160 and the top 30 rows.
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({40, 30});  // the top-right corner
    rt->SetAnchoredPosition({0, 0});
    map->targetRect = panel;
    // The decorator narrows a camera's view to its targetRect. It is set on the shared render
    // system, so the end of the test clears it again.
    RenderSystem::Get().SetViewDecorator(&CameraViewport::Apply);
    ExpectNear(Draw(kW - 5, 5), {0, 255, 0});
    // One point left of the panel, then one below it, each 5 pixels past the edge.
    ExpectNear(Draw(kW - 45, 5), {255, 0, 0});
    ExpectNear(Draw(kW - 5, 35), {255, 0, 0});
    ExpectNear(Draw(kW / 2, kH / 2), {255, 0, 0});
    // With its panel inactive the map camera no longer paints there, and the red camera beneath
    // shows.
    panel->SetActive(false);
    ExpectNear(Draw(kW - 5, 5), {255, 0, 0});
    RenderSystem::Get().SetViewDecorator({});
    Canvas::SetScreenSize({1280, 720});
}

}  // namespace
}  // namespace quill::test
