#pragma once
#include "engine/tween/TweenState.h"

namespace quill {

class GameObject;

// Reads and writes the property a tween drives, by kind.
class TweenProperty {
public:
    // Takes the start values (unless SetFrom gave them) when the tween begins, after its delay.
    static void Begin(TweenState& s, GameObject& go);
    // Writes the value at eased progress `e`: exactly the start values at 0, the target at 1.
    static void Apply(TweenState& s, GameObject& go, float e);
    // Packs a SetFrom value for the kind; false when the kind takes another shape.
    static bool PackFrom(TweenState& s, TweenState::Shape given, const Vector4& v);
    static const char* KindName(TweenState::Kind kind);
};

}  // namespace quill
