#include "engine/window/BlobShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quill {

void BlobShadows::Install() {
    RenderSystem::Get().SetViewDecorator(&BlobShadows::Decorate);
}

void BlobShadows::Uninstall() {
    RenderSystem::Get().SetViewDecorator({});
}

void BlobShadows::Decorate(const Camera& camera, RenderView& view) {
    // Looking straight down from high up (a map) the discs would only be clutter.
    if (camera.orthographic) return;
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
        bool any = false;
        Bounds b;
        for (Renderer* r : body->GetComponentsInChildren<Renderer>()) {
            if (!r->enabled()) continue;
            const Bounds rb = r->bounds();
            if (!any) {
                b = rb;
                any = true;
            } else {
                b = Bounds::FromMinMax(Vector3::Min(b.min(), rb.min()),
                                       Vector3::Max(b.max(), rb.max()));
            }
        }
        if (!any) continue;
        // From just under the body, so its own colliders are not the ground.
        const Vector3 from{b.center.x, b.min().y - 0.05f, b.center.z};
        RaycastHit hit;
        if (!Physics::Raycast(from, Vector3::down(), hit, kMaxHeight)) continue;
        const float fade = 1 - std::clamp(hit.distance / kMaxHeight, 0.0f, 1.0f);
        const float radius = std::max(0.3f, 0.6f * std::max(b.extents.x, b.extents.z) + 0.3f);
        view.blobs.push_back({hit.point, hit.normal, radius, kOpacity * fade});
    }
}

}  // namespace quill
