#pragma once

#include <cstdint>

namespace quill {

// A small portable generator (splitmix64) so each spawner and car repeats its choices
// exactly for a seed, whatever else draws from the engine's random source.
struct TrafficRandom {
    uint64_t state = 0;

    uint64_t Next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    float Value() { return float(Next() >> 40) * (1.0f / 16777216.0f); }
    // [0, n); 0 when n <= 0.
    int Range(int n) { return n > 0 ? int(Next() % uint64_t(n)) : 0; }
};

}  // namespace quill
