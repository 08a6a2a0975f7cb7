#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace quill {

// Position, rotation and scale relative to the parent, and the hierarchy. World values are
// computed from the chain of parents when asked, and the world position, rotation and matrix are
// kept until a transform up the chain changes (each change stamps the transform from one counter).
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touched();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touched();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touched();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) {
        localRotation_ = Quaternion::Euler(e);
        Touched();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Extracted from the quaternion, so the angles read back can differ from those set while
    // meaning the same rotation.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Uses LookRotation's default up direction; LookAt lets the caller choose one.
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only: neither position nor scale affects a direction, so its length is kept.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& euler, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    // Null for a root.
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default. Changes activity and scene membership as needed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path "A/B" below this transform (inactive ones included).
    Transform* Find(const std::string& nameOrPath) const;
    int GetSiblingIndex() const;
    // Has no effect on a root; out-of-range values are clamped.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // True for the transform itself as well as for any ancestor.
    bool IsChildOf(const Transform* other) const;
    const std::vector<Transform*>& children() const { return children_; }

    // For those that keep what they read: the change counter now, and this transform's last
    // change of local pose or parent (0: never changed since it was made).
    static std::uint64_t changeCount() { return changes_; }
    std::uint64_t version() const { return version_; }
    // `stamp` is a changeCount() taken when values were read (0: nothing was read). Whether this
    // transform's own local pose and parent stayed as they were since then, and whether those
    // of every transform up the chain did too. An untouched transform keeps its parent, so the
    // chain walked is the one read then.
    bool UntouchedSince(std::uint64_t stamp) const { return stamp != 0 && version_ <= stamp; }
    bool UnchangedSince(std::uint64_t stamp) const;

private:
    friend class World;
    friend class GameObject;
    // Every change of the local pose or of the parent; it outdates what this transform and
    // those below it keep.
    void Touched() { version_ = ++changes_; }

    static std::uint64_t changes_;
    std::uint64_t version_ = 0;
    mutable std::uint64_t positionStamp_ = 0;  // 0: nothing kept
    mutable std::uint64_t rotationStamp_ = 0;
    mutable std::uint64_t matrixStamp_ = 0;
    mutable Matrix4x4 worldMatrix_;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    // Must agree with the parent's children_: whoever changes one side changes the other.
    Transform* parent_ = nullptr;
    // Not owned, as World holds the game objects; the order is the sibling order.
    std::vector<Transform*> children_;
};

}  // namespace quill
