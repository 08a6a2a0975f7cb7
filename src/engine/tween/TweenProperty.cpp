/*
 * Carries a tween's value between its TweenState and the object, with one case per kind in both
 * Begin and Apply. Begin has to run before the first Apply, because it fills in the start value,
 * the base rotation or the list of graphics that Apply reads. Values travel as Vector4: a number
 * in x, a vector in xyz, a quaternion in all four. Apply computes each value from the stored ends
 * rather than from the last frame's result, so rounding does not build up.
 */
#include "engine/tween/TweenProperty.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quill {

namespace {

using Kind = TweenState::Kind;

// (1 - e) * a + e * b is exact at both ends, unlike a + (b - a) * e.
float Mix(float a, float b, float e) {
    return (1 - e) * a + e * b;
}
Vector4 Mix(const Vector4& a, const Vector4& b, float e) {
    return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e), Mix(a.w, b.w, e)};
}
Vector4 Pack(const Vector3& v) {
    return {v.x, v.y, v.z, 0};
}
Vector4 Pack(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Rotation(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}
Quaternion MixRotation(const TweenState& s, float e) {
    // The ends skip the slerp and return the stored quaternion, so a rotation finishes on its
    // target without rounding. Exact comparison works because EaseValue returns exactly 0 and 1
    // there.
    if (e == 0) return Rotation(s.from);
    if (e == 1) return Rotation(s.to);
    return Quaternion::SlerpUnclamped(Rotation(s.from), Rotation(s.to), e);
}

// Start value of a whole vector or of one axis of it.
Vector4 Take(const TweenState& s, const Vector3& v) {
    return s.axis < 0 ? Pack(v) : Vector4{v[s.axis], 0, 0, 0};
}
// The vector with the tweened value written into it.
Vector3 Put(const TweenState& s, Vector3 current, const Vector4& v) {
    if (s.axis < 0) return v.xyz();
    // With axis 1, a current (3, 5, 7) and a value of 9 give (3, 9, 7): the other axes keep what
    // they hold now.
    current[s.axis] = v.x;
    return current;
}

}  // namespace

void TweenProperty::Begin(TweenState& s, GameObject& go) {
    Transform* t = go.transform();
    switch (s.kind) {
        case Kind::Move:
            if (!s.hasFrom) s.from = Take(s, t->position());
            break;
        case Kind::MoveLocal:
            if (!s.hasFrom) s.from = Take(s, t->localPosition());
            break;
        case Kind::Scale:
            if (!s.hasFrom) s.from = Take(s, t->localScale());
            break;
        case Kind::Rotate:
            if (!s.hasFrom) s.from = Pack(t->rotation());
            break;
        case Kind::RotateLocal:
            if (!s.hasFrom) s.from = Pack(t->localRotation());
            break;
        case Kind::RotateAround:
            // Read even when SetFrom was used, because that gives a start angle and not a
            // rotation.
            s.spinBase = t->localRotation();
            break;
        case Kind::Alpha:
            // Graphics are collected when the tween begins, so children added later are not
            // driven. Each keeps its own start alpha unless SetFrom gives one for them all.
            s.graphics = GraphicBinding::ForAlpha(&go);
            for (auto& g : s.graphics)
                g.from.x = s.hasFrom ? s.from.x : g.alpha(*g.component.get());
            break;
        case Kind::Color:
            s.graphics = GraphicBinding::ForColor(&go);
            for (auto& g : s.graphics) g.from = s.hasFrom ? s.from : g.color(*g.component.get());
            break;
        case Kind::Value:
            break;
    }
}

void TweenProperty::Apply(TweenState& s, GameObject& go, float e) {
    Transform* t = go.transform();
    switch (s.kind) {
        case Kind::Move:
            t->SetPosition(Put(s, t->position(), Mix(s.from, s.to, e)));
            break;
        case Kind::MoveLocal:
            t->SetLocalPosition(Put(s, t->localPosition(), Mix(s.from, s.to, e)));
            break;
        case Kind::Scale:
            t->SetLocalScale(Put(s, t->localScale(), Mix(s.from, s.to, e)));
            break;
        case Kind::Rotate:
            t->SetRotation(MixRotation(s, e));
            break;
        case Kind::RotateLocal:
            t->SetLocalRotation(MixRotation(s, e));
            break;
        case Kind::RotateAround:
            // The angle is mixed and the rotation rebuilt from spinBase, so turns past 360 degrees
            // survive, which a slerp between two orientations would lose.
            t->SetLocalRotation(s.spinBase *
                                Quaternion::AngleAxis(Mix(s.from.x, s.to.x, e), s.spinAxis));
            break;
        case Kind::Alpha:
            // Start alphas of 0.2 and 1 fading to 0 stand at 0.1 and 0.5 when e is 0.5. A graphic
            // destroyed meanwhile gives null and is skipped.
            for (auto& g : s.graphics)
                if (Component* c = g.component.get()) g.SetAlpha(*c, Mix(g.from.x, s.to.x, e));
            break;
        case Kind::Color:
            for (auto& g : s.graphics)
                if (Component* c = g.component.get()) g.SetColor(*c, Mix(g.from, s.to, e));
            break;
        case Kind::Value:
            s.set(Mix(s.from, s.to, e));
            break;
    }
}

bool TweenProperty::PackFrom(TweenState& s, TweenState::Shape given, const Vector4& v) {
    using Shape = TweenState::Shape;
    // Rotations are given as Euler angles and kept as a quaternion.
    if (s.shape == Shape::Rotation && given == Shape::Vector) {
        s.from = Pack(Quaternion::Euler(v.xyz()));
    } else if (s.shape == given) {
        s.from = v;
    } else {
        // Nothing has been changed on a mismatch, so an earlier start value or the property's own
        // still applies.
        return false;
    }
    s.hasFrom = true;
    return true;
}

const char* TweenProperty::KindName(TweenState::Kind kind) {
    switch (kind) {
        case Kind::Move:
            return "Move";
        case Kind::MoveLocal:
            return "MoveLocal";
        case Kind::Scale:
            return "Scale";
        case Kind::Rotate:
            return "Rotate";
        case Kind::RotateLocal:
            return "RotateLocal";
        case Kind::RotateAround:
            return "RotateAround";
        case Kind::Alpha:
            return "Alpha";
        case Kind::Color:
            return "Color";
        case Kind::Value:
            return "Value";
    }
    return "?";
}

}  // namespace quill
