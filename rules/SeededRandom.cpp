#include "rules/SeededRandom.h"

namespace zavik {

void SeededRandom::Seed(uint64_t seed) {
    // The stream is derived from the seed too, so neighbouring seeds give unrelated sequences.
    _state = 0;
    _increment = ((seed ^ 0xda3e39cb94b95bdbULL) << 1u) | 1u;
    Next();
    _state += seed;
    Next();
}

uint32_t SeededRandom::Next() {
    const uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int SeededRandom::Range(int minInclusive, int maxExclusive) { return RangeInline(minInclusive, maxExclusive); }

void SeededRandom::Ranges(int minInclusive, int maxExclusive, int* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = RangeInline(minInclusive, maxExclusive);
}

inline int SeededRandom::RangeInline(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased and one multiplication in the usual case.
    uint64_t product = static_cast<uint64_t>(Next()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(Next()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32u));
}

double SeededRandom::Range(double min, double max) {
    // 32 bits over [0, 1] inclusive of both ends.
    const double unit = static_cast<double>(Next()) / 4294967295.0;
    return min + (max - min) * unit;
}

}  // namespace zavik
