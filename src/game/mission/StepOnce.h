#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Time.h"

namespace quill {

// A vehicle is several colliders, and each pair of colliders reports its own contact: a truck
// whose cab and chassis fronts are flush enters a checkpoint, or meets a car, with both in the
// same physics step. That is one pass or one hit, so only the first report of a step counts
// for each thing met (by the next step the marker has moved on, the walker is out of play).
class StepOnce {
public:
    bool First(std::uint64_t what = 0) {
        if (step_ != Time::fixedTime) seen_.clear();
        step_ = Time::fixedTime;
        if (std::find(seen_.begin(), seen_.end(), what) != seen_.end()) return false;
        seen_.push_back(what);
        return true;
    }

private:
    double step_ = -1;
    std::vector<std::uint64_t> seen_;
};

}  // namespace quill
