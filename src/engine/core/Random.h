#pragma once
#include <cstdint>
#include <random>

namespace quill {

// The engine's uniform random source; seedable so headless runs repeat exactly.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]

private:
    static std::mt19937_64& engine();
};

}  // namespace quill
