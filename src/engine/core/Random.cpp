/*
 * Draws every number from one function-local generator, built on first use with a fixed seed, so
 * the integer, float and value() calls all advance the same sequence.
 */
#include "engine/core/Random.h"

namespace quill {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(0x5eed);
    return e;
}

void Random::InitState(uint64_t seed) {
    engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, so Range(0, 3) asks it for 0 to 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(engine());
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

}  // namespace quill
