/*
 * Computes world poses by combining local ones up the chain of parents, and edits the hierarchy.
 * World position, rotation and matrix below a parent are kept with a stamp: they are returned
 * while nothing up the chain has a newer version, otherwise recomputed and stamped with the
 * current counter. World setters convert into the parent's space and call Touched(), which
 * outdates what descendants keep without visiting them. Changes of parent or sibling order are
 * also reported to the World.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace quill {

// Starts at 1 because a stamp of 0 means nothing is kept; a value read before any change then gets
// a usable stamp.
std::uint64_t Transform::changes_ = 1;

bool Transform::UnchangedSince(std::uint64_t stamp) const {
    if (stamp == 0) return false;
    // One newer version anywhere up the chain is enough. A value stamped 7 goes stale when a
    // grandparent is touched and gets version 8; touching an unrelated transform leaves it valid.
    for (const Transform* t = this; t; t = t->parent_)
        if (t->version_ > stamp) return false;
    return true;
}

// Kept values are the very numbers the chain gives, so reading them changes no result.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!UnchangedSince(positionStamp_)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionStamp_ = changes_;
    }
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touched();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!UnchangedSince(rotationStamp_)) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationStamp_ = changes_;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    Touched();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies the scales per axis and ignores the rotations in between, so below a rotated,
// unevenly scaled parent it is an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!parent_) return Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (!UnchangedSince(matrixStamp_)) {
        worldMatrix_ = parent_->localToWorldMatrix() *
                       Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        matrixStamp_ = changes_;
    }
    return worldMatrix_;
}

// Scales, rotates, then moves, and hands the result to the parent. With scale 2, no rotation and
// local position x = 1, a root turns a point at x = 3 into x = 7.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRotation_ * Vector3::Scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost parent first, then this transform's move, rotation and scale: x = 7 from
// the example above gives (7 - 1) / 2 = 3. An axis scaled to 0 cannot be undone and gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 r = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(r.x, localScale_.x), safe(r.y, localScale_.y), safe(r.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

// A local move is turned by the rotation but not scaled, so d keeps its length in world units.
void Transform::Translate(const Vector3& d, bool worldSpace) {
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    if (worldSpace) {
        SetRotation(q * rotation());
    } else {
        localRotation_ = localRotation_ * q;
        Touched();
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size()))
        throw std::out_of_range("Transform child out of bounds: " + std::to_string(index) + " of " +
                                std::to_string(children_.size()) + " on '" + name() + "'");
    return children_[index];
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() != first || !c->alive()) continue;
        if (slash == std::string::npos) return c;
        // A miss goes on to the next child of the same name: with two children A, "A/B" finds B
        // under the second if the first has none.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = World::Get().RootsOf(gameObject()->sceneHandle());
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    std::erase(sib, this);
    // Clamped after the removal, so the index counts the list without this transform: in A, B, C,
    // moving A to 2 gives B, C, A, and so does 5.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
    World::Get().Restructured();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + newParent->name() + "' is below '" + name() + "'");
        return;
    }
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    bool wasRoot = parent_ == nullptr;
    // The world pose is read before the links change; afterwards it would be computed from the new
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    Touched();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 4 below a parent scale of 2 becomes local scale 2; where the parent's is 0,
        // the world scale itself is stored.
        auto safe = [](float v, float s) { return s != 0 ? v / s : v; };
        localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
        Touched();
    }
    // Comes last because it may run Awake, OnEnable or OnDisable, which then see the final pose
    // and links.
    World::Get().OnParentChanged(go, wasActive, wasRoot);
}

}  // namespace quill

namespace quill {
namespace {
Registration<Transform, Component> transformType("Transform", [](auto& t) {
    t.template Property<Vector3>(
        "position", [](const Transform& x) { return x.position(); },
        [](Transform& x, const Vector3& v) { x.SetPosition(v); });
    t.template Property<Vector3>(
        "localPosition", [](const Transform& x) { return x.localPosition(); },
        [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); });
    t.template Property<Vector3>(
        "localScale", [](const Transform& x) { return x.localScale(); },
        [](Transform& x, const Vector3& v) { x.SetLocalScale(v); });
    t.template Property<Vector3>(
        "eulerAngles", [](const Transform& x) { return x.eulerAngles(); },
        [](Transform& x, const Vector3& v) { x.SetEulerAngles(v); });
    t.template Property<Vector3>(
        "localEulerAngles", [](const Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, const Vector3& v) { x.SetLocalEulerAngles(v); });
    t.template ReadOnly<Vector3>("forward", [](const Transform& x) { return x.forward(); });
});
}  // namespace
}  // namespace quill
