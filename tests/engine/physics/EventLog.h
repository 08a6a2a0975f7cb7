/*
 * Turns the physics world's listener calls into a flat list that tests can search afterwards. Each
 * override passes its event to one of two Add overloads, which store the kind, both collider ids
 * and the current step. Since entries are only appended, their order is the call order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/physics/PhysicsListener.h"

namespace quill::test {

// Records every call the world makes, in order, with the step it came in.
class EventLog : public PhysicsListener {
public:
    struct Entry {
        std::string kind;  // "TriggerEnter", ..., "CollisionExit"
        ColliderId self, other;
        int step;
        CollisionEvent collision;  // filled for collision calls
    };

    // Copied into each new entry. The test has to set it before stepping the world; otherwise
    // entries keep 0.
    int step = 0;
    std::vector<Entry> entries;

    void OnTriggerEnter(const TriggerEvent& e) override { Add("TriggerEnter", e); }
    void OnTriggerStay(const TriggerEvent& e) override { Add("TriggerStay", e); }
    void OnTriggerExit(const TriggerEvent& e) override { Add("TriggerExit", e); }
    void OnCollisionEnter(const CollisionEvent& e) override { Add("CollisionEnter", e); }
    void OnCollisionStay(const CollisionEvent& e) override { Add("CollisionStay", e); }
    void OnCollisionExit(const CollisionEvent& e) override { Add("CollisionExit", e); }

    // Direction matters: a call seen from the other side has self and other swapped and is not
    // counted.
    int Count(const std::string& kind, ColliderId self, ColliderId other) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind && e.self == self && e.other == other;
        return n;
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind;
        return n;
    }
    // Returns null when nothing matches. The pointer refers into entries, so a later call that
    // grows the vector can leave it dangling.
    const Entry* First(const std::string& kind, ColliderId self, ColliderId other) const {
        for (const Entry& e : entries) {
            if (e.kind == kind && e.self == self && e.other == other) return &e;
        }
        return nullptr;
    }

private:
    void Add(const char* kind, const TriggerEvent& e) {
        // Trigger calls have no contact data, so collision stays default-initialised.
        entries.push_back({kind, e.self.collider, e.other.collider, step, {}});
    }
    void Add(const char* kind, const CollisionEvent& e) {
        entries.push_back({kind, e.self.collider, e.other.collider, step, e});
    }
};

}  // namespace quill::test
