/*
 * Stores a short summary of each view it is given instead of drawing it: BeginFrame opens a
 * record, Draw appends to the newest one, and EndFrame adds to the count of frames drawn.
 */
#include "engine/render/NullRenderBackend.h"

namespace quill {

void NullRenderBackend::BeginFrame(int64_t frame) {
    // The oldest record's list is reused, so a steady run allocates nothing here.
    std::vector<ViewRecord> views;
    if (frames_.size() >= kKeptFrames) {
        views = std::move(frames_.front().views);
        views.clear();
        frames_.pop_front();
    }
    frames_.push_back({frame, std::move(views)});
}

void NullRenderBackend::Draw(const RenderView& v) {
    // A Draw with no record to append to gets one here, with frame 0.
    if (frames_.empty()) frames_.push_back({});
    ViewRecord r;
    r.camera = v.camera;
    r.cameraName = v.cameraName;
    r.renderers = v.drawCount;
    r.lines = v.lineCount;
    r.clearFlags = v.clearFlags;
    r.backgroundColor = v.backgroundColor;
    r.farClipPlane = v.farClipPlane;
    r.fog = v.fog;
    r.skybox = v.skybox ? v.skybox->name : "";
    frames_.back().views.push_back(std::move(r));
}

void NullRenderBackend::EndFrame() {
    ++drawn_;
}

}  // namespace quill
