#pragma once
#include <cstdint>

namespace quill {

// Game time as components see it. Written only by the frame loop (World).
class Time {
public:
    static inline double time = 0;          // scaled seconds since start
    static inline double unscaledTime = 0;  // real seconds since start (frame-quantised)
    static inline float deltaTime = 0;      // scaled; fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline double fixedTime = 0;
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static double realtimeSinceStartup();
    // Back to the start-up values (tests, a fresh world).
    static void Reset();
};

}  // namespace quill
