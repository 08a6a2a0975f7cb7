#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsIds.h"

namespace quill {

// Keeps the set of touching collider pairs from one step to the next and tells what changed.
// A pair enters when some contact is closer than `enterDistance`; once in, it stays while any
// contact closer than the collector's cut-off remains, so resting contacts do not flicker.
class ContactTracker {
public:
    struct Candidate {
        std::uint64_t key;     // Key(a, b)
        float distance;        // of one contact point, negative when overlapping
        std::uint32_t detail;  // caller's index for the contact's details
    };

    explicit ContactTracker(float enterDistance) : enterDistance_(enterDistance) {}

    static std::uint64_t Key(ColliderId a, ColliderId b) {
        if (b < a) std::swap(a, b);
        return (std::uint64_t(a) << 32) | b;
    }
    static ColliderId First(std::uint64_t key) { return ColliderId(key >> 32); }
    static ColliderId Second(std::uint64_t key) { return ColliderId(key & 0xffffffffu); }

    // Takes this step's contact points (any order, duplicates welcome) and works out the new set.
    void Update(std::vector<Candidate>& candidates);
    // The deepest point of each new pair, of each pair still touching, and the pairs that left.
    const std::vector<Candidate>& Entered() const { return entered_; }
    const std::vector<Candidate>& Stayed() const { return stayed_; }
    const std::vector<std::uint64_t>& Exited() const { return exited_; }

    // Drops every pair of `collider` without reporting it, as if it had never touched anything.
    void Forget(ColliderId collider);
    bool Contains(ColliderId a, ColliderId b) const;
    const std::vector<std::uint64_t>& Current() const { return current_; }

private:
    float enterDistance_;
    std::vector<std::uint64_t> current_;  // sorted
    std::vector<std::uint64_t> next_;
    std::vector<Candidate> entered_, stayed_;
    std::vector<std::uint64_t> exited_;
};

}  // namespace quill
