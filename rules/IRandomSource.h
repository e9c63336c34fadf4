#pragma once
// The random source the rules draw from: the shuffle, the trump, the first attacker without a
// trump in hand, the bots' choices and the bots' thinking delays. A seeded source reproduces a
// whole match; every draw goes through this interface so the server, the simulator and the
// tests can choose their own.

#include <cstddef>
#include <cstdint>

namespace zavik {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;

    // A uniform integer from minInclusive to maxExclusive - 1; minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;

    // A uniform real from min to max, both ends included.
    virtual double Range(double min, double max) = 0;

    // `count` integers drawn as by Range(minInclusive, maxExclusive) one after another, into
    // `out`: the same values in the same order. A source may draw them faster in one go.
    virtual void Ranges(int minInclusive, int maxExclusive, int* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out[i] = Range(minInclusive, maxExclusive);
    }
};

}  // namespace zavik
