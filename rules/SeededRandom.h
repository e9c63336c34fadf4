#pragma once
// A small, fast, seedable random source (PCG32). The same seed gives the same sequence on every
// machine: no standard-library distribution takes part, so a recorded seed replays a match.

#include "rules/IRandomSource.h"

#include <cstdint>

namespace zavik {

class SeededRandom final : public IRandomSource {
public:
    explicit SeededRandom(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed);

    int Range(int minInclusive, int maxExclusive) override;
    double Range(double min, double max) override;
    void Ranges(int minInclusive, int maxExclusive, int* out, std::size_t count) override;

    // The next raw 32-bit output.
    uint32_t Next();

private:
    uint64_t _state = 0;
    uint64_t _increment = 0;
};

}  // namespace zavik
