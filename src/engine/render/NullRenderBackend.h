#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace quill {

// The headless backend: draws nothing, and keeps a summary of the newest kKeptFrames frames
// (which camera drew, with what clear, fog and sky, and when asked how many meshes and lines)
// for tests.
class NullRenderBackend : public RenderBackend {
public:
    static constexpr size_t kKeptFrames = 120;
    struct ViewRecord {
        uint64_t camera = 0;
        std::string cameraName;
        int renderers = 0;
        int lines = 0;
        CameraClearFlags clearFlags = CameraClearFlags::Skybox;
        Color backgroundColor;
        float farClipPlane = 0;
        bool fog = false;
        std::string skybox;
    };
    struct FrameRecord {
        int64_t frame = 0;
        std::vector<ViewRecord> views;
    };

    void BeginFrame(int64_t frame) override;
    void Draw(const RenderView& view) override;
    void EndFrame() override;
    Detail detail() const override { return countDraws ? Detail::Counts : Detail::Cameras; }

    // Whether the records count meshes and lines (off, `renderers` and `lines` stay 0): tests
    // turn it on; a headless game has no use for the counts.
    bool countDraws = false;

    const std::deque<FrameRecord>& frames() const { return frames_; }
    int64_t framesDrawn() const { return drawn_; }
    void Clear() { frames_.clear(); }

private:
    std::deque<FrameRecord> frames_;
    int64_t drawn_ = 0;
};

}  // namespace quill
