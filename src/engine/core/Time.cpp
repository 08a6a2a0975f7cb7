/*
 * Measures real time on a steady clock from a start point taken during static initialisation;
 * Reset restores the frame state but leaves that start point alone.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace quill {

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void Time::Reset() {
    time = 0;
    unscaledTime = 0;
    deltaTime = 0;
    unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    fixedTime = 0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace quill
