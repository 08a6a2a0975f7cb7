/*
 * Turns each public call that starts a tween into a TweenState registered with the shared
 * TweenRunner and returns a handle holding its id. Targets of whatever type are packed into a
 * Vector4, and the kind, shape and axis tell TweenProperty how to unpack them. Nothing moves
 * during the call: the runner begins the tween and writes the property in later steps, which
 * leaves room for the handle's setters to be chained. Cancelling and the queries pass straight to
 * the runner.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Quaternion.h"
#include "engine/tween/TweenRunner.h"

namespace quill {

namespace {

using Kind = TweenState::Kind;
using Shape = TweenState::Shape;

// Fills in the state after Add has stored it; the reference holds because the runner keeps each
// state in its own heap allocation. Add throws for a missing or destroyed object, so no handle is
// made for one. `from` stays open here and is read when the tween begins, unless SetFrom supplies
// it. An axis of -1 means the whole value.
TweenHandle Start(TweenTarget target, Kind kind, Shape shape, const Vector4& to, float seconds,
                  int axis = -1) {
    TweenState& s = TweenRunner::Get().Add(target.object, kind, shape, seconds);
    s.to = to;
    s.axis = axis;
    return TweenHandle(s.id);
}

TweenHandle StartVector(TweenTarget target, Kind kind, const Vector3& to, float seconds) {
    return Start(target, kind, Shape::Vector, {to.x, to.y, to.z, 0}, seconds);
}

// The target sits in x whatever the axis, so MoveY to 5 stores {5, 0, 0, 0} with axis 1. Only that
// component is replaced on each write, so MoveX and MoveY can share an object.
TweenHandle StartAxis(TweenTarget target, Kind kind, int axis, float to, float seconds) {
    return Start(target, kind, Shape::Scalar, {to, 0, 0, 0}, seconds, axis);
}

TweenHandle StartRotation(TweenTarget target, Kind kind, const Vector3& toEuler, float seconds) {
    // Converting to a quaternion keeps the orientation but not the number of turns: 370 degrees
    // about one axis ends like 10. RotateAround keeps full turns.
    const Quaternion q = Quaternion::Euler(toEuler);
    return Start(target, kind, Shape::Rotation, {q.x, q.y, q.z, q.w}, seconds);
}

// Value tweens have no property to read, so the start value is set here and hasFrom marked.
TweenHandle StartValue(TweenTarget owner, Shape shape, const Vector4& from, const Vector4& to,
                       float seconds, std::function<void(const Vector4&)> set) {
    TweenState& s = TweenRunner::Get().Add(owner.object, Kind::Value, shape, seconds);
    s.from = from;
    s.hasFrom = true;
    s.to = to;
    s.set = std::move(set);
    return TweenHandle(s.id);
}

Vector4 Pack(const quill::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

TweenHandle Tween::Move(TweenTarget target, const Vector3& to, float seconds) {
    return StartVector(target, Kind::Move, to, seconds);
}
TweenHandle Tween::MoveX(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::Move, 0, to, seconds);
}
TweenHandle Tween::MoveY(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::Move, 1, to, seconds);
}
TweenHandle Tween::MoveZ(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::Move, 2, to, seconds);
}

TweenHandle Tween::MoveLocal(TweenTarget target, const Vector3& to, float seconds) {
    return StartVector(target, Kind::MoveLocal, to, seconds);
}
TweenHandle Tween::MoveLocalX(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::MoveLocal, 0, to, seconds);
}
TweenHandle Tween::MoveLocalY(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::MoveLocal, 1, to, seconds);
}
TweenHandle Tween::MoveLocalZ(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::MoveLocal, 2, to, seconds);
}

TweenHandle Tween::Scale(TweenTarget target, const Vector3& to, float seconds) {
    return StartVector(target, Kind::Scale, to, seconds);
}
TweenHandle Tween::ScaleX(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::Scale, 0, to, seconds);
}
TweenHandle Tween::ScaleY(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::Scale, 1, to, seconds);
}
TweenHandle Tween::ScaleZ(TweenTarget target, float to, float seconds) {
    return StartAxis(target, Kind::Scale, 2, to, seconds);
}

TweenHandle Tween::Rotate(TweenTarget target, const Vector3& toEuler, float seconds) {
    return StartRotation(target, Kind::Rotate, toEuler, seconds);
}
TweenHandle Tween::RotateLocal(TweenTarget target, const Vector3& toEuler, float seconds) {
    return StartRotation(target, Kind::RotateLocal, toEuler, seconds);
}
TweenHandle Tween::RotateAround(TweenTarget target, const Vector3& axis, float degrees,
                                float seconds) {
    // The target is an angle, not an orientation: from 0 to 720, halfway is 360, one full turn.
    TweenState& s =
        TweenRunner::Get().Add(target.object, Kind::RotateAround, Shape::Scalar, seconds);
    s.spinAxis = axis;
    s.to = {degrees, 0, 0, 0};
    return TweenHandle(s.id);
}

TweenHandle Tween::Alpha(TweenTarget target, float to, float seconds) {
    return Start(target, Kind::Alpha, Shape::Scalar, {to, 0, 0, 0}, seconds);
}
TweenHandle Tween::Color(TweenTarget target, const quill::Color& to, float seconds) {
    return Start(target, Kind::Color, Shape::Colour, Pack(to), seconds);
}

TweenHandle Tween::Value(TweenTarget owner, float from, float to, float seconds,
                         std::function<void(float)> set) {
    // The state holds a Vector4 setter, so each overload wraps its own type; a number travels in
    // x.
    return StartValue(owner, Shape::Scalar, {from, 0, 0, 0}, {to, 0, 0, 0}, seconds,
                      [set = std::move(set)](const Vector4& v) { set(v.x); });
}
TweenHandle Tween::Value(TweenTarget owner, const Vector3& from, const Vector3& to, float seconds,
                         std::function<void(const Vector3&)> set) {
    return StartValue(owner, Shape::Vector, {from.x, from.y, from.z, 0}, {to.x, to.y, to.z, 0},
                      seconds, [set = std::move(set)](const Vector4& v) { set(v.xyz()); });
}
TweenHandle Tween::Value(TweenTarget owner, const quill::Color& from, const quill::Color& to,
                         float seconds, std::function<void(const quill::Color&)> set) {
    return StartValue(owner, Shape::Colour, Pack(from), Pack(to), seconds,
                      [set = std::move(set)](const Vector4& v) {
                          set(quill::Color{v.x, v.y, v.z, v.w});
                      });
}

void Tween::Cancel(TweenTarget target) {
    // Goes by object, so naming one component also stops tweens started through another.
    TweenRunner::Get().Cancel(target.object);
}
void Tween::CancelAll() {
    TweenRunner::Get().CancelAll();
}
bool Tween::IsTweening(TweenTarget target) {
    // Tweens still waiting out their delay count as well.
    return TweenRunner::Get().IsTweening(target.object);
}
size_t Tween::Count() {
    return TweenRunner::Get().Count();
}

}  // namespace quill
