#pragma once
// The engine's random source: xoshiro256** seeded through splitmix64. Every draw is defined by
// our own code (no std distributions), so a seed gives the same sequence on every platform.

#include <cstdint>

namespace engine {

class Random {
public:
    Random() : Random(0x5A71C0DEull) {}
    explicit Random(std::uint64_t seed) { InitState(seed); }

    void InitState(std::uint64_t seed);
    std::uint64_t NextU64();
    // An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value();

    // The process-wide source.
    static Random& Global();

private:
    std::uint64_t _s[4];
};

}  // namespace engine
