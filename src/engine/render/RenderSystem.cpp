/*
 * Gathers what each registered camera sees and passes it to the backend. The constructor hooks
 * Render into the world's Render phase; Render sorts the cameras, asks the backend once for its
 * detail level, then builds, decorates and draws one view per camera between BeginFrame and
 * EndFrame. Cameras and renderers are held as raw pointers, which have to be taken out with Remove
 * before the objects die, because Render and BuildView dereference them.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"

namespace quill {

RenderSystem& RenderSystem::Get() {
    // Never destroyed: cameras and renderers may still be torn down by the world at exit.
    static RenderSystem* system = new RenderSystem();
    return *system;
}

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {
    World::Get().AddHook(World::Phase::Render, [this] { Render(); });
}

RenderBackend* RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // The old backend is destroyed here, so references to it taken earlier from backend() dangle
    // afterwards.
    backend_ = std::move(backend);
    return backend_.get();
}

void RenderSystem::Add(Camera* camera) {
    cameras_.push_back(camera);
}
void RenderSystem::Remove(Camera* camera) {
    std::erase(cameras_, camera);
}
void RenderSystem::Add(Renderer* renderer) {
    renderers_.push_back(renderer);
}
void RenderSystem::Remove(Renderer* renderer) {
    std::erase(renderers_, renderer);
}
std::vector<Camera*> RenderSystem::cameras() const {
    return cameras_;
}
size_t RenderSystem::rendererCount() const {
    return renderers_.size();
}

RenderView RenderSystem::BuildView(const Camera& camera, RenderBackend::Detail detail) const {
    RenderView v;
    v.camera = camera.GetInstanceID();
    v.cameraName = camera.name();
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.pixelWidth = camera.pixelWidth();
    v.pixelHeight = camera.pixelHeight();
    v.clearFlags = camera.clearFlags;
    v.backgroundColor = camera.backgroundColor;
    v.farClipPlane = camera.farClipPlane;
    v.fog = RenderSettings::fog;
    v.fogColor = RenderSettings::fogColor;
    v.fogDensity = RenderSettings::fogDensity;
    v.fogMode = RenderSettings::fogMode;
    v.fogStartDistance = RenderSettings::fogStartDistance;
    v.fogEndDistance = RenderSettings::fogEndDistance;
    v.ambientLight = RenderSettings::ambientLight;
    v.skybox = RenderSettings::skybox;
    const Light::Sun sun = Light::CurrentSun();
    v.sunDirection = sun.towardLight;
    v.sunColor = sun.color;
    // Camera, fog and sun values are filled in at every detail level; Cameras skips only the walk
    // over the renderers and leaves both counts at 0.
    if (detail == RenderBackend::Detail::Cameras) return v;
    const bool geometry = detail == RenderBackend::Detail::Full;
    for (Renderer* r : renderers_) {
        // The mask has one bit per layer: an object on layer 3 is tested against 1 << 3 = 8, so a
        // mask of 8 shows it and a mask of 7 does not.
        if (!(camera.cullingMask & (1 << r->gameObject()->layer))) continue;
        if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            if (line->positionCount() < 2) continue;
            ++v.lineCount;
            if (geometry)
                v.lines.push_back({r->GetInstanceID(), line->WorldPositions(), line->startWidth,
                                   line->endWidth, line->startColor, line->endColor, line->loop,
                                   line->sharedMaterial()});
        } else if (dynamic_cast<MeshRenderer*>(r)) {
            const MeshFilter* f = r->GetComponent<MeshFilter>();
            if (!f || !f->mesh || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            ++v.drawCount;
            if (geometry)
                v.draws.push_back({r->GetInstanceID(), f->mesh,
                                   r->transform()->localToWorldMatrix(), r->sharedMaterials,
                                   r->shadowCastingMode != ShadowCastingMode::Off});
        }
    }
    auto queue = [](const RenderView::Draw& d) {
        return d.materials.empty() || !d.materials[0] ? 2000 : d.materials[0]->renderQueue;
    };
    // Stable, so draws with equal queues keep the order in which their renderers were added.
    std::stable_sort(v.draws.begin(), v.draws.end(),
                     [&](const auto& a, const auto& b) { return queue(a) < queue(b); });
    return v;
}

void RenderSystem::Render() {
    // By depth, ties in enable order: an insertion sort, stable like std::stable_sort (which
    // would take a buffer from the heap every frame for a handful of cameras).
    std::vector<Camera*> order = std::move(order_);
    // Sorting a copy leaves cameras_ in enable order, which is what settles ties next frame.
    order.assign(cameras_.begin(), cameras_.end());
    for (std::size_t i = 1; i < order.size(); ++i) {
        Camera* c = order[i];
        std::size_t j = i;
        // The strict < stops at an equal depth: cameras A, B, C with depths 1, 0, 0 end up as B,
        // C, A.
        for (; j > 0 && c->depth < order[j - 1]->depth; --j) order[j] = order[j - 1];
        order[j] = c;
    }
    backend_->BeginFrame(Time::frameCount);
    const RenderBackend::Detail detail = backend_->detail();
    for (Camera* c : order) {
        RenderView v = BuildView(*c, detail);
        // Runs once the view is complete, so the decorator can change anything gathered before the
        // backend sees it.
        if (decorator_) decorator_(*c, v);
        backend_->Draw(v);
    }
    backend_->EndFrame();
    order_ = std::move(order);
}

}  // namespace quill
