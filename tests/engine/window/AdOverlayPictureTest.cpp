// The simulated network's full-screen ad as the window draws it over a scene: in a child copy
// of this program under a virtual X server, read back from the framebuffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "XvfbRun.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlImGuiRenderer.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphics.h"
#include "engine/window/Screenshot.h"
#include "engine/window/UiPainter.h"
#include "engine/window/Window.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"
#include "services/mediation/SimulatedAdView.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

// Its mere presence in the environment marks the child; the value is not looked at.
constexpr const char* kAdChildVar = "QUILL_AD_PICTURE_CHILD";
constexpr int kAdW = 640, kAdH = 360;

// Each test runs in two processes. The parent starts this executable again with a filter for the
// one test; the child finds kAdChildVar set, opens the window and runs the body. In the parent the
// members below stay null, so a body must return when RunsHere is false.
class AdOverlayPicture : public ::testing::Test {
protected:
    bool RunsHere() {
        if (std::getenv(kAdChildVar)) return true;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::string out;
        const int rc = XvfbRun::Run(
            "'" + fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" + name + "'",
            std::string(kAdChildVar) + "=1", "1024x768x24", out);
        EXPECT_EQ(rc, 0) << out;
        // The exit code alone proves little: a skipped test also ends with 0. This line shows that
        // the one test really passed in the child.
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return false;
    }
    void SetUp() override {
        if (!std::getenv(kAdChildVar)) {
            if (!XvfbRun::Available()) GTEST_SKIP() << "xvfb-run is not installed";
            return;
        }
        World::Get().Reset();
        EventSystem::ResetState();
        // The window comes first, as the GL calls of the renderers need its context.
        window = std::make_unique<Window>("ad test", kAdW, kAdH, false, false);
        Screen::width = window->pixelWidth();
        Screen::height = window->pixelHeight();
        // The canvas gets the framebuffer's size, so that UI rectangles can be used as pixel
        // positions in ColoursIn.
        Canvas::SetScreenSize({float(Screen::width), float(Screen::height)});
        RenderSystem::Get().SetBackend(std::make_unique<GlRenderBackend>());
        ui = std::make_unique<GlImGuiRenderer>();
        painter = std::make_unique<UiPainter>();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        painter->FontPixels(&pixels, &w, &h);
        // The font atlas goes from the painter to the GPU and its texture handle comes back,
        // before the first Paint uses it.
        painter->SetFontTexture(ui->UploadFont(pixels, w, h));
        Application::isHeadless = false;
        SimulatedAdNetworkSettings s;
        // The test's frame counts depend on these two: its waits must outlast the latency and then
        // the play time, at 1/60 s a frame.
        s.latency = 0.1;
        s.playTime = 2;
        network = std::make_shared<SimulatedAdNetwork>(s);
        MediationService::Install(network);
    }
    void TearDown() override {
        if (!std::getenv(kAdChildVar)) return;
        MediationService::Reset();
        Application::isHeadless = true;
        World::Get().Reset();
        // The GL backend, the painter and the renderer are let go before the window, while the
        // context they used still exists.
        RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>());
        painter.reset();
        ui.reset();
        window.reset();
        Screen::width = 1280;
        Screen::height = 720;
        Canvas::SetScreenSize({1280, 720});
    }
    // Frames of the world and the UI; the pixels of the last one, top row first.
    std::vector<uint8_t> Frames(int n) {
        // Stays empty when n is below 1, and then there is no pixel to look up.
        std::vector<uint8_t> px;
        for (int i = 0; i < n; ++i) {
            World::Get().Tick(1.0 / 60);
            ImDrawData* d =
                painter->Paint(UiGraphics::Collect(), Screen::width, Screen::height, 1.0f / 60);
            ui->Render(*d, Screen::width, Screen::height);
            // Read before the swap, since the back buffer's contents are undefined after it.
            if (i == n - 1) px = Screenshot::ReadFramebuffer(Screen::width, Screen::height);
            window->Swap();
        }
        return px;
    }
    // Distinct colours inside a UI object's screen rectangle.
    static size_t ColoursIn(const std::vector<uint8_t>& px, const std::string& path) {
        Transform* t = SimulatedAdView::root()->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return 0;
        const Rect r = t->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
        std::set<uint32_t> seen;
        // One pixel is left out on each side, so that a neighbour's colour on a rounded edge is
        // not counted.
        for (int y = int(r.y) + 1; y < int(r.y + r.height) - 1; ++y)
            for (int x = int(r.x) + 1; x < int(r.x + r.width) - 1; ++x) {
                // World rectangles run from the bottom and the pixels from the top row, so y is
                // flipped: y = 0 on a 360-pixel screen is row 359. Each pixel takes three bytes.
                const size_t i =
                    (size_t(Screen::height - 1 - y) * size_t(Screen::width) + size_t(x)) * 3;
                seen.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
            }
        return seen.size();
    }
    // The blue byte of a pixel counted from the top-left; x and y must lie inside the picture, as
    // nothing is clipped.
    static uint8_t Blue(const std::vector<uint8_t>& px, int x, int y) {
        return px[(size_t(y) * size_t(Screen::width) + size_t(x)) * 3 + 2];
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlImGuiRenderer> ui;
    std::unique_ptr<UiPainter> painter;
    std::shared_ptr<SimulatedAdNetwork> network;
};

TEST_F(AdOverlayPicture, CoversTheSceneWithItsCountdownThenItsCloseButton) {
    if (!RunsHere()) return;
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    cam->GetComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    network->LoadRewardedAd("rv");
    // 20 frames are 0.33 s, well past the latency of 0.1 s, so the ad is loaded while the blue
    // scene still shows.
    std::vector<uint8_t> px = Frames(20);
    EXPECT_GT(Blue(px, kAdW / 2, kAdH / 2), 240) << "the scene before the ad";
    ASSERT_TRUE(network->IsRewardedAdReady("rv"));
    network->ShowRewardedAd("rv");
    px = Frames(10);
    // A pixel near the bottom-left corner: the ad has to reach the window's edges, not just cover
    // the middle.
    EXPECT_LT(Blue(px, 5, kAdH - 5), 60) << "the ad hides the scene";
    EXPECT_GT(ColoursIn(px, "FullScreenAd/AdCountdown"), 3u) << "the countdown's box and digits";
    EXPECT_GT(ColoursIn(px, "FullScreenAd/AdTitle"), 3u) << "the ad's title";
    // 125 frames after the first 10 make 2.25 s, past the play time of 2 s, so the countdown has
    // given way to the close button.
    px = Frames(2 * 60 + 5);
    EXPECT_GT(ColoursIn(px, "FullScreenAd/AdCloseButton"), 3u) << "the close button and its X";
    network->Close();
    px = Frames(3);
    EXPECT_GT(Blue(px, 5, kAdH - 5), 240) << "the scene again";
}

}  // namespace
}  // namespace quill::test
