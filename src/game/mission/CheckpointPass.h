#pragma once
#include "engine/core/Time.h"

namespace quill {

// A vehicle is several colliders, and each reports its own entry into a checkpoint: a truck
// whose cab and chassis fronts are flush enters with both in the same physics step. Driving
// through a checkpoint is one pass, so only the first entry of a step counts; by the next step
// the marker has moved on.
class CheckpointPass {
public:
    bool Counts() {
        if (counted_ && step_ == Time::fixedTime) return false;
        counted_ = true;
        step_ = Time::fixedTime;
        return true;
    }

private:
    bool counted_ = false;
    double step_ = 0;
};

}  // namespace quill
