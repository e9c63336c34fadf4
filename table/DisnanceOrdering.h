// Orders distance entries ([slot index, squared distance]) nearest first.
#pragma once

#include <array>

namespace zavik {

using DistanceEntry = std::array<int, 2>;

struct DisnanceOrdering {
    bool operator()(const DistanceEntry& a, const DistanceEntry& b) const { return a[1] < b[1]; }
};

}  // namespace zavik
