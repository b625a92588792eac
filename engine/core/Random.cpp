/*
 * Draws from one 64-bit Mersenne Twister with a fixed starting seed. Results depend on the seed
 * and on the order and number of calls, so one added draw shifts those after it.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace ry {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(12345u);
    return engine;
}
// 24 random bits as a float in [0, 1).
float Unit() {
    return static_cast<float>(Engine()() >> 40) / 16777216.0f;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened before subtracting: from -2000000000 to 2000000000 the span is 4000000000, which an
    // int cannot hold.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 2^24 + 1 steps so both ends can come up.
    const float t = static_cast<float>(Engine()() % 16777217ull) / 16777216.0f;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Picks a point in the enclosing cube and redraws if it falls outside the sphere, so the
        // number of draws varies.
        const Vector3 v(Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f);
        if (Math::SqrMagnitude(v) <= 1.0f)
            return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 v = InsideUnitSphere();
        const float m = Math::Magnitude(v);
        // A vector this short would normalise badly, so another is drawn.
        if (m > 1e-3f)
            return v / m;
    }
}

}  // namespace ry
