#include "engine/window/BlobShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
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
        const Transform* bt = body->transform();
        // The body's footprint in its own axes, from its meshes' boxes (a turned car keeps its
        // long shadow), and its lowest point in the world.
        bool any = false;
        Vector3 lo, hi;
        float bottom = 0;
        for (Renderer* r : body->GetComponentsInChildren<Renderer>()) {
            if (!r->enabled()) continue;
            const MeshFilter* f = r->GetComponent<MeshFilter>();
            if (!f || !f->mesh) continue;
            const Bounds mb = f->mesh->bounds;
            const Transform* rt = r->transform();
            for (int i = 0; i < 8; ++i) {
                const Vector3 corner{i & 1 ? mb.max().x : mb.min().x,
                                     i & 2 ? mb.max().y : mb.min().y,
                                     i & 4 ? mb.max().z : mb.min().z};
                const Vector3 world = rt->TransformPoint(corner);
                const Vector3 local = bt->InverseTransformPoint(world);
                if (!any) {
                    lo = hi = local;
                    bottom = world.y;
                    any = true;
                } else {
                    lo = Vector3::Min(lo, local);
                    hi = Vector3::Max(hi, local);
                    bottom = std::min(bottom, world.y);
                }
            }
        }
        if (!any) continue;
        const Vector3 mid = bt->TransformPoint((lo + hi) * 0.5f);
        // Down from a little above the lowest point (wheels stand on the ground, so just under
        // it can be inside the ground already); a hit on the body's own colliders, above its
        // lowest point, is passed through.
        Vector3 from{mid.x, bottom + kProbeLift, mid.z};
        RaycastHit hit;
        bool found = false;
        for (int tries = 0; tries < 4; ++tries) {
            if (!Physics::Raycast(from, Vector3::down(), hit, kMaxHeight + kProbeLift)) break;
            if (hit.point.y <= bottom + 0.05f) {
                found = true;
                break;
            }
            from.y = hit.point.y - 0.01f;
        }
        if (!found) continue;
        hit.distance = std::max(0.0f, bottom - hit.point.y);
        const float fade = 1 - std::clamp(hit.distance / kMaxHeight, 0.0f, 1.0f);
        const Vector3 scale = bt->lossyScale();
        const float halfWidth = 0.5f * (hi.x - lo.x) * std::fabs(scale.x);
        const float halfLength = 0.5f * (hi.z - lo.z) * std::fabs(scale.z);
        RenderView::Blob blob;
        // Roads and pads are meshes laid a little over the ground's collider: the blob sits at
        // the wheels' height when that is just over the ground hit, so it is not under them.
        blob.centre = hit.point + Vector3::up() * std::clamp(bottom - hit.point.y, 0.0f, 0.15f);
        blob.normal = hit.normal;
        blob.radius = std::max(0.3f, halfWidth * 1.15f + 0.2f);
        blob.length = halfLength * 1.1f + 0.2f;
        blob.forward = bt->forward();
        blob.opacity = kOpacity * fade;
        view.blobs.push_back(blob);
    }
}

}  // namespace quill
