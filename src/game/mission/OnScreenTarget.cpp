/*
 * Projects a world target onto the screen each frame and moves a UI indicator there, clamped to
 * limits worked out at activation. The screen size is read only then, so a later resize takes
 * effect at the next activation.
 */
#include "game/mission/OnScreenTarget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quill {

namespace {
template <class T>
std::string Shortest(T v) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same value; 32
    // characters hold any float or double.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Lower bound wins on a screen narrower than both margins.
float Within(float v, float lo, float hi) {
    // With lo 50 and hi 30, every v gives 50.
    return std::max(lo, std::min(v, hi));
}
}  // namespace

void OnScreenTarget::OnEnable() {
    // Already net of the far margin: a 1920 pixel screen gives 1870.
    screenWidth = float(Screen::width) - kEdge;
    screenHeight = float(Screen::height) - kEdge;
    Debug::Log(Shortest(screenWidth) + " x " + Shortest(screenHeight));
}

void OnScreenTarget::Update() {
    Transform* t = target.get();
    Camera* c = cam.get();
    RectTransform* indicator = onScreenIndicator.get();
    if (!t || !c || !indicator) return;
    const Vector3 p = c->WorldToScreenPoint(t->position());
    // Taken from the unclamped point, so it goes on changing while the indicator rests at an edge.
    // A point at (300, 300) gives 45.
    rotation = std::atan2(double(p.y), double(p.x)) * 180.0 / std::numbers::pi;
    Debug::Log(Shortest(rotation));
    indicator->transform()->SetPosition(
        {Within(p.x, kEdge, screenWidth), Within(p.y, kEdge, screenHeight), p.z});
}

namespace {
Registration<OnScreenTarget, Behaviour> onScreenTargetType("OnScreenTarget", [](auto& t) {
    t.Field("target", &OnScreenTarget::target);
    t.Field("player", &OnScreenTarget::player);
    t.Field("distanceText", &OnScreenTarget::distanceText);
    t.Field("onScreenIndicator", &OnScreenTarget::onScreenIndicator);
    t.Field("cam", &OnScreenTarget::cam);
    t.Field("screenWidth", &OnScreenTarget::screenWidth);
    t.Field("screenHeight", &OnScreenTarget::screenHeight);
    t.Field("rotation", &OnScreenTarget::rotation);
});
}  // namespace

}  // namespace quill
