/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and keeps enabled cameras listed in RenderSystem. A world point is turned into camera
 * space, projected to 0..1 viewport coordinates and then scaled to pixels; ScreenToWorldPoint runs
 * the same steps backwards, and ScreenPointToRay builds on it. Sizes are read from Screen at each
 * call, so results follow the current window size.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quill {

namespace {
// Points on the camera's plane would divide by zero; they are taken as just in front of it.
constexpr float kMinDepth = 1e-6f;
}  // namespace

// A camera destroyed while still enabled has tracked_ set; removing it here keeps RenderSystem
// from holding a dangling pointer.
Camera::~Camera() {
    if (tracked_) RenderSystem::Get().Remove(this);
}

// tracked_ records whether RenderSystem holds this camera, so a repeated call does not add it
// twice.
void Camera::OnEnable() {
    if (!tracked_) RenderSystem::Get().Add(this);
    tracked_ = true;
}

void Camera::OnDisable() {
    if (tracked_) RenderSystem::Get().Remove(this);
    tracked_ = false;
}

int Camera::pixelWidth() const {
    return Screen::width;
}

int Camera::pixelHeight() const {
    return Screen::height;
}

// A height of zero gives 1 instead of a division by zero.
float Camera::aspect() const {
    return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f;
}

// Undoes the position first, then the rotation. The object's scale is left out, so depths and
// offsets stay in world units.
Vector3 Camera::ToLocal(const Vector3& world) const {
    return Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
}

Vector3 Camera::FromLocal(const Vector3& local) const {
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 l = ToLocal(world);
    float nx, ny;
    // Both branches map the view to -1..1. Orthographic size 5 and aspect 2 put local x = 5 at nx
    // = 0.5, viewport 0.75. With a 90 degree field of view f is 1, so local (0, 2, 4) gives ny =
    // 0.5, also 0.75.
    if (orthographic) {
        nx = l.x / (orthographicSize * aspect());
        ny = l.y / orthographicSize;
    } else {
        const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Only the divisor is replaced near zero; the returned z is still the true depth. Negative
        // depths keep their sign, which mirrors x and y behind the camera.
        const float z = std::fabs(l.z) < kMinDepth ? kMinDepth : l.z;
        nx = l.x * f / (aspect() * z);
        ny = l.y * f / z;
    }
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, l.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float nx = 2 * screen.x / pixelWidth() - 1;
    const float ny = 2 * screen.y / pixelHeight() - 1;
    if (orthographic)
        return FromLocal({nx * orthographicSize * aspect(), ny * orthographicSize, screen.z});
    const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // The offset grows with screen.z, so at depth 0 each pixel lands on the camera's own position.
    return FromLocal({nx * screen.z * t * aspect(), ny * screen.z * t, screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    // Perspective rays fan out from the camera's position, so nearClipPlane must not be 0: the two
    // points would coincide and leave no direction.
    return Ray(onNear, onNear - transform()->position());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 pose =
        Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    // The flip is applied after the inverse pose: a point 4 units ahead has z = 4 there and -4 in
    // the result. The pose uses unit scale to agree with ToLocal.
    return Matrix4x4::Scale({1, 1, -1}) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Camera* Camera::main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// The list is returned by value, so a caller may enable or disable cameras while looping over it.
std::vector<Camera*> Camera::allCameras() {
    return RenderSystem::Get().cameras();
}

namespace {
Registration<Camera, Behaviour> cameraType("Camera", [](auto& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    // The names stand in the order of CameraClearFlags' values; change both together.
    t.Field("clearFlags", &Camera::clearFlags, {"Skybox", "SolidColor", "Depth", "Nothing"});
    t.Field("depth", &Camera::depth);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("targetRect", &Camera::targetRect);
    t.template ReadOnly<int>("pixelWidth", [](const Camera& c) { return c.pixelWidth(); });
    t.template ReadOnly<int>("pixelHeight", [](const Camera& c) { return c.pixelHeight(); });
    t.template ReadOnly<float>("aspect", [](const Camera& c) { return c.aspect(); });
});
}  // namespace

}  // namespace quill
