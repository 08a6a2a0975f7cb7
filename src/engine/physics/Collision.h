#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/scene/Ref.h"

namespace quill {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter/OnCollisionExit receive: the other side of the contact. `gameObject`
// and `transform` are the other rigidbody's when it has one (the car, not its bumper), else
// the other collider's. Handles are weak, so a kept copy never dangles.
struct Collision {
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // none when the other collider is static
    // The other's velocity minus ours, taken before the step that found the contact.
    Vector3 relativeVelocity{0.0f, 0.0f, 0.0f};
    std::vector<ContactPoint> contacts;  // empty on exit

    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(size_t(index)); }
};

}  // namespace quill
