/*
 * Compares this step's contact points with the pairs kept from the last step and sorts them into
 * entered, stayed and exited. Update relies on current_ being sorted and leaves it so; the result
 * lists hold until the next Update.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace quill {

void ContactTracker::Update(std::vector<Candidate>& candidates) {
    entered_.clear();
    stayed_.clear();
    exited_.clear();
    next_.clear();
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    // One representative per pair: the deepest point, first after the sort.
    for (std::size_t i = 0; i < candidates.size();) {
        const Candidate& deepest = candidates[i];
        std::size_t j = i + 1;
        while (j < candidates.size() && candidates[j].key == deepest.key) ++j;
        // A known pair stays at any distance, while a new one must be closer than enterDistance_.
        // With 0.01, a pair at 0.015 stays if known and is ignored if new.
        const bool known = std::binary_search(current_.begin(), current_.end(), deepest.key);
        if (known) {
            stayed_.push_back(deepest);
            next_.push_back(deepest.key);
        } else if (deepest.distance < enterDistance_) {
            entered_.push_back(deepest);
            next_.push_back(deepest.key);
        }
        i = j;
    }
    // Both inputs must be sorted: next_ is, because it was filled in key order.
    std::set_difference(current_.begin(), current_.end(), next_.begin(), next_.end(),
                        std::back_inserter(exited_));
    current_.swap(next_);
}

void ContactTracker::Forget(ColliderId collider) {
    // Erasing keeps the order, so the binary searches still work.
    std::erase_if(current_, [collider](std::uint64_t key) {
        return First(key) == collider || Second(key) == collider;
    });
}

bool ContactTracker::Contains(ColliderId a, ColliderId b) const {
    return std::binary_search(current_.begin(), current_.end(), Key(a, b));
}

}  // namespace quill
