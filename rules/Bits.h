#pragma once
// Bit counting for the rules' 64-bit card sets. The build targets every x86-64 processor, where
// std::popcount becomes a library call; the counts here compile to a dozen inline instructions.

#include <bit>
#include <cstdint>

namespace zavik {

constexpr int CountBits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

static_assert(CountBits(0) == 0 && CountBits(~std::uint64_t{0}) == 64 && CountBits(0x8000000000000001ULL) == 2);

}  // namespace zavik
