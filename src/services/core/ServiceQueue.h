#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace quill {

// Hands the completions of outside-service calls to the game on the main thread, during a frame
// (the Input phase, beside the HTTP completions), never inside the call that asked for them.
// A posted call waits for the next pass of the frame hook, and then until at least
// `delaySeconds` of unscaled time have passed: services keep their own clock, so a game frozen
// by a time scale of 0.0001 still gets its answers. Each call is guarded: an exception is logged
// with `what` and the frame goes on.
//
// Main thread only.
class ServiceQueue {
public:
    // `owner` tags the call so a client that goes away can cancel what it still has queued.
    static void Post(const void* owner, std::string what, std::function<void()> fn,
                     double delaySeconds = 0);
    // Also stops calls of `owner` that are due in the pass running now.
    static void Cancel(const void* owner);
    // Drops everything (a fresh run or test).
    static void Clear();
    static size_t pending();
};

}  // namespace quill
