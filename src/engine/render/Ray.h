#pragma once
#include "engine/core/Vector3.h"

namespace quill {

// A half-line: where it starts and which way it goes (unit length).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace quill
