// Saturating integer arithmetic for counts that must never wrap (coin and gem balances, counters):
// the result stops at the bounds instead of overflowing into a negative or a tiny number.
#pragma once

#include <climits>
#include <cstdint>

namespace ry {

// a + b, held within [lo, hi].
constexpr int SaturatingAdd(int a, int b, int lo = INT_MIN, int hi = INT_MAX) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return sum < lo ? lo : sum > hi ? hi : static_cast<int>(sum);
}

}  // namespace ry
