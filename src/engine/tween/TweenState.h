#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/GraphicBinding.h"

namespace quill {

// Everything one running tween knows. Values of every kind travel as a Vector4: scalars in x,
// vectors in xyz, colours as rgba and rotations as quaternion xyzw.
struct TweenState {
    enum class Kind {
        Move,
        MoveLocal,
        Scale,
        Rotate,
        RotateLocal,
        RotateAround,
        Alpha,
        Color,
        Value,
    };
    // What SetFrom accepts for the kind.
    enum class Shape { Scalar, Vector, Rotation, Colour };
    enum class Loop { Once, Restart, PingPong };

    uint64_t id = 0;
    Ref<GameObject> target;
    Kind kind = Kind::Move;
    Shape shape = Shape::Vector;
    int axis = -1;  // 0..2 for single-axis moves and scales
    Vector3 spinAxis;

    Vector4 from;
    Vector4 to;
    bool hasFrom = false;
    Quaternion spinBase;                      // RotateAround: the rotation the spin adds to
    std::vector<GraphicBinding> graphics;     // Alpha, Color
    std::function<void(const Vector4&)> set;  // Value

    double duration = 0;
    double delay = 0;
    double delayLeft = 0;
    double elapsed = 0;  // within the current leg
    Ease ease = Ease::Linear;
    Loop loop = Loop::Once;
    int cycles = 1;  // < 0: endless
    int cyclesDone = 0;
    bool backwards = false;  // the return leg of a ping-pong
    bool ignoreTimeScale = false;
    bool started = false;
    bool finished = false;
    int64_t createdFrame = -1;
    std::function<void()> onComplete;
};

}  // namespace quill
