#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace quill {

class Camera;
class Renderer;

// Keeps the enabled cameras and renderers and, in the Render phase of every frame, gathers
// one RenderView per enabled camera (in depth order, then enable order) for the backend.
// A renderer is drawn by a camera whose culling mask holds its object's layer; a mesh needs a
// MeshFilter with a mesh, a line at least two points.
class RenderSystem {
public:
    static RenderSystem& Get();

    RenderBackend& backend() { return *backend_; }
    // Replaces the backend (the null recorder by default); returns the new one.
    RenderBackend* SetBackend(std::unique_ptr<RenderBackend> backend);

    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    std::vector<Camera*> cameras() const;
    size_t rendererCount() const;

    // What `camera` would draw now (the Render phase calls this for every camera, with the
    // backend's detail): Counts fills in only how many meshes and lines, Cameras neither.
    RenderView BuildView(const Camera& camera,
                         RenderBackend::Detail detail = RenderBackend::Detail::Full) const;

    // Adds to every view before it is drawn (the windowed game lays its blob shadows and
    // places the map's camera this way). One decorator; an empty function removes it.
    using ViewDecorator = std::function<void(const Camera&, RenderView&)>;
    void SetViewDecorator(ViewDecorator decorator) { decorator_ = std::move(decorator); }

private:
    RenderSystem();
    void Render();

    std::unique_ptr<RenderBackend> backend_;
    ViewDecorator decorator_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> order_;  // cameras_ by depth, rebuilt each frame in kept storage
    std::vector<Renderer*> renderers_;
};

}  // namespace quill
