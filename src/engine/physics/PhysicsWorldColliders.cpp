/*
 * Creates, edits and destroys colliders and keeps their presence in the Bullet world up to date. A
 * solid on a body has no Bullet object: RebuildBody folds it into the body's shape. Triggers and
 * static colliders own an object, which enters and leaves through AddColliderObject and
 * RemoveColliderObject; these keep inWorld and the ghosts list in step. A trigger on a body takes
 * its place from the body through SyncTrigger.
 */
#include "engine/physics/PhysicsWorldState.h"

namespace quill {

void PhysicsWorld::State::AddColliderObject(ColliderRecord& c) {
    // Solids on a body stop here, as they have no object.
    if (c.inWorld || !c.object) return;
    world->addCollisionObject(c.object.get(), int(1u << c.layer), int(filter.Mask(c.layer)));
    c.inWorld = true;
    if (c.desc.isTrigger) {
        // Remembers the index in ghosts so removal needs no search.
        c.ghostSlot = ghosts.size();
        ghosts.push_back(&c);
    }
}

void PhysicsWorld::State::RemoveColliderObject(ColliderRecord& c) {
    if (!c.inWorld) return;
    world->removeCollisionObject(c.object.get());
    c.inWorld = false;
    if (c.desc.isTrigger) {
        // Fills the gap with the last entry and corrects that entry's slot. Removing A from [A, B,
        // C] gives [C, B] with C at slot 0; if c is itself the last, it is written over itself and
        // popped.
        ghosts[c.ghostSlot] = ghosts.back();
        ghosts[c.ghostSlot]->ghostSlot = c.ghostSlot;
        ghosts.pop_back();
    }
}

void PhysicsWorld::State::Forget(const ColliderRecord& c) {
    triggerPairs.Forget(c.id);
    collisionPairs.Forget(c.id);
}

bool PhysicsWorld::State::IsLive(ColliderId id) const {
    const ColliderRecord* c = colliders.Get(id);
    // A collider on a body counts as live only while the body is enabled too. An unknown id gives
    // false.
    return c && c->desc.enabled && (!c->body || c->body->desc.enabled);
}

ColliderRef PhysicsWorld::State::Ref(ColliderId id) const {
    // The id must belong to an existing collider: the look-up is not checked here. Without a body,
    // the body fields keep their defaults.
    const ColliderRecord& c = *colliders.Get(id);
    ColliderRef r;
    r.collider = id;
    r.owner = c.desc.owner;
    r.user = c.desc.user;
    if (c.body) {
        r.body = c.body->id;
        r.bodyOwner = c.body->desc.owner;
        r.bodyUser = c.body->desc.user;
    }
    return r;
}

btVector3 PhysicsWorld::State::ColliderVelocity(ColliderId id, bool beforeStep) const {
    const ColliderRecord* c = colliders.Get(id);
    if (!c || !c->body) return btVector3(0, 0, 0);
    // beforeStep picks the velocity saved in preStepVelocity instead of the current one. Both
    // belong to the body's centre of mass, not to a contact point; static or missing colliders
    // give zero.
    return beforeStep ? c->body->preStepVelocity : c->body->rb->getLinearVelocity();
}

// Makes one of three kinds: a trigger with a ghost object, a static collider with a plain object,
// or a solid on a body with no object.
ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, BodyId bodyId) {
    State& s = *s_;
    BodyRecord* body = bodyId == kNoId ? nullptr : &s.Body(bodyId, "CreateCollider");
    if (body && desc.shape == ColliderShape::TriangleMesh) {
        throw PhysicsError(
            "PhysicsWorld::CreateCollider: ColliderDesc.shape TriangleMesh is for static "
            "colliders only (use ConvexHull on a body)");
    }
    ShapeBuilder::Built built = ShapeBuilder::Build(desc);
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& c = *owned;
    c.desc = desc;
    c.body = body;
    c.shape = std::move(built.shape);
    c.mesh = std::move(built.mesh);
    c.local = ShapeBuilder::LocalTransform(desc);
    // The layer is resolved once here: -1 on a body at layer 3 gives 3, and -1 without a body
    // gives 0. c.desc keeps the negative value, which RefreshBodyFilters looks for.
    c.layer = desc.layer >= 0 ? desc.layer : (body ? body->desc.layer : 0);
    c.id = s.colliders.Insert(std::move(owned));
    c.tag.body = body;

    if (desc.isTrigger) {
        auto ghost = std::make_unique<btGhostObject>();
        // A ghost reports overlaps; this flag keeps the solver from pushing anything out of it.
        ghost->setCollisionFlags(ghost->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object = std::move(ghost);
        c.tag.collider = &c;
        c.tag.flags = ObjectTag::kTrigger | (body ? ObjectTag::kHasBody : 0);
    } else if (!body) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                    btCollisionObject::CF_STATIC_OBJECT);
        c.object->setFriction(desc.friction);
        c.object->setRestitution(desc.bounciness);
        c.tag.collider = &c;
    }
    if (c.object) {
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c.tag);
        // Without a body, the local pose is the world pose.
        c.object->setWorldTransform(body ? State::ObjectPose(*body) * c.local : c.local);
    }

    if (body) {
        body->attached.push_back(&c);
        if (desc.isTrigger) {
            body->triggers.push_back(&c);
            if (desc.enabled && body->desc.enabled) s.AddColliderObject(c);
        } else {
            // Runs for disabled solids and disabled bodies as well; RebuildBody skips the former
            // and leaves the latter out of the world.
            s.RebuildBody(*body);
        }
    } else if (desc.enabled) {
        s.AddColliderObject(c);
    }
    return c.id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    State& s = *s_;
    ColliderRecord& c = s.Collider(id, "DestroyCollider");
    s.Forget(c);
    s.RemoveColliderObject(c);
    // Copied because c is gone after Remove, while the rebuild has to wait until the collider is
    // off the body's lists.
    BodyRecord* body = c.body;
    const bool solid = !c.desc.isTrigger;
    if (body) {
        std::erase(body->attached, &c);
        std::erase(body->triggers, &c);
    }
    s.colliders.Remove(id);
    if (body && solid) s.RebuildBody(*body);
}

bool PhysicsWorld::IsCollider(ColliderId id) const {
    return s_->colliders.Get(id) != nullptr;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    State& s = *s_;
    ColliderRecord& c = s.Collider(id, "SetColliderEnabled");
    if (c.desc.enabled == enabled) return;
    // Written before RebuildBody, which picks the solids by this flag.
    c.desc.enabled = enabled;
    if (!enabled) s.Forget(c);
    if (c.body && !c.desc.isTrigger) {
        s.RebuildBody(*c.body);
        s.TouchBody(*c.body);
    } else if (enabled && (!c.body || c.body->desc.enabled)) {
        if (c.body) s.SyncTrigger(c);
        s.AddColliderObject(c);
    } else {
        s.RemoveColliderObject(c);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    return s_->Collider(id, "IsColliderEnabled").desc.enabled;
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Vector3& position,
                                   const Quaternion& rotation) {
    RequireFinite(position, "SetColliderPose", "position");
    State& s = *s_;
    ColliderRecord& c = s.Collider(id, "SetColliderPose");
    c.desc.position = position;
    c.desc.rotation = rotation;
    // Derived from the desc just updated, so the pose is relative to the body if there is one and
    // in world space otherwise.
    c.local = ShapeBuilder::LocalTransform(c.desc);
    if (!c.body) {
        c.object->setWorldTransform(c.local);
        if (c.inWorld) s.world->updateSingleAabb(c.object.get());
    } else if (c.desc.isTrigger) {
        s.SyncTrigger(c);
    } else {
        // Moving a solid can shift the centre of mass and the inertia, so the whole body is
        // rebuilt.
        s.RebuildBody(*c.body);
    }
}

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
    const ColliderRecord& c = s_->Collider(id, "GetColliderBody");
    return c.body ? c.body->id : kNoId;
}

const ColliderDesc& PhysicsWorld::GetColliderDesc(ColliderId id) const {
    // A reference into the record: it shows later changes to pose and enabled state, and must not
    // be kept past DestroyCollider.
    return s_->Collider(id, "GetColliderDesc").desc;
}

std::uint64_t PhysicsWorld::GetColliderOwner(ColliderId id) const {
    return s_->Collider(id, "GetColliderOwner").desc.owner;
}

void* PhysicsWorld::GetColliderUser(ColliderId id) const {
    return s_->Collider(id, "GetColliderUser").desc.user;
}

}  // namespace quill
