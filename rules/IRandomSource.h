#pragma once
// The random source the rules draw from: the shuffle, the trump, the first attacker without a
// trump in hand, the bots' choices and the bots' thinking delays. A seeded source reproduces a
// whole match; every draw goes through this interface so the server, the simulator and the
// tests can choose their own.

#include <cstdint>

namespace zavik {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;

    // A uniform integer from minInclusive to maxExclusive - 1; minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;

    // A uniform real from min to max, both ends included.
    virtual double Range(double min, double max) = 0;
};

}  // namespace zavik
