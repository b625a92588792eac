// Random: the one seeded generator of the game (--seed sets it), so that runs with the same seed
// and input are identical.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace ry {

class Random {
public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // 0..1 inclusive
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
};

}  // namespace ry
