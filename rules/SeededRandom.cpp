#include "rules/SeededRandom.h"

namespace zavik {

namespace {

// One PCG32 step on a state held by the caller: the next output, the state moved on.
inline uint32_t Step(uint64_t& state, uint64_t increment) {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

// A uniform value from 0 to span - 1 (span > 0): Lemire's multiply-shift with rejection,
// unbiased and one multiplication in the usual case.
inline uint32_t Below(uint64_t& state, uint64_t increment, uint32_t span) {
    uint64_t product = static_cast<uint64_t>(Step(state, increment)) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(Step(state, increment)) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

}  // namespace

void SeededRandom::Seed(uint64_t seed) {
    // The stream is derived from the seed too, so neighbouring seeds give unrelated sequences.
    _state = 0;
    _increment = ((seed ^ 0xda3e39cb94b95bdbULL) << 1u) | 1u;
    Next();
    _state += seed;
    Next();
}

uint32_t SeededRandom::Next() {
    return Step(_state, _increment);
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(_state, _increment, span));
}

void SeededRandom::Ranges(int minInclusive, int maxExclusive, int* out, std::size_t count) {
    if (maxExclusive <= minInclusive) {
        for (std::size_t i = 0; i < count; ++i) out[i] = minInclusive;
        return;
    }
    // Exactly the draws of Range one by one, with the state kept in registers meanwhile.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t state = _state;
    const uint64_t increment = _increment;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<int>(static_cast<int64_t>(minInclusive) + Below(state, increment, span));
    _state = state;
}

double SeededRandom::Range(double min, double max) {
    // 32 bits over [0, 1] inclusive of both ends.
    const double unit = static_cast<double>(Next()) / 4294967295.0;
    return min + (max - min) * unit;
}

}  // namespace zavik
