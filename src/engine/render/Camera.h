#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Looks down its object's forward (+z) axis and draws onto the whole screen. Screen points
// are pixels from the bottom-left corner, with z the distance in front of the camera along its
// forward axis (negative behind it, where x and y come out mirrored, as a projection does).
class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 0};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float depth = 0;  // cameras draw in increasing depth
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height
    int cullingMask = -1;        // layers drawn
    // A UI object whose screen rectangle this camera draws into (a map panel), in the window;
    // none: the whole screen. While that object is inactive the camera draws nothing there.
    Ref<GameObject> targetRect;

    ~Camera() override;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;

    // OpenGL conventions (view looks down -z, clip space -1..1), for the draw backends.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The first enabled camera on an active object tagged "MainCamera" (scene order), or nullptr.
    static Camera* main();
    // Enabled cameras, in the order they became enabled.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space point (x right, y up, z forward) from a world point, and back.
    Vector3 ToLocal(const Vector3& world) const;
    Vector3 FromLocal(const Vector3& local) const;
    bool tracked_ = false;
};

}  // namespace quill
