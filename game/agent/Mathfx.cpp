/*
 * Eases between two values by turning the parameter into a weight and adding that share of the
 * difference to the start. The float and vector overloads share the two weight functions, so they
 * follow the same curve.
 */
#include "game/agent/Mathfx.h"

#include <cmath>

namespace game {
namespace {

// At t = 0.25 the weight is 0.0625 * 2.5 = 0.15625. Callers keep t within 0 to 1, since the clamp
// acts on the result and not on t.
float HermiteWeight(float t) {
    return ry::Math::Clamp01(t * t * (3.0f - 2.0f * t));
}
// At t = 1/3 the angle is 30 degrees, so the weight is already 0.5.
float SinerpWeight(float t) {
    return ry::Math::Clamp01(std::sin(t * ry::Math::Pi * 0.5f));
}

}  // namespace

float Mathfx::Hermite(float start, float end, float value) {
    return start + (end - start) * HermiteWeight(value);
}

ry::Vector3 Mathfx::Hermite(const ry::Vector3& start, const ry::Vector3& end, float value) {
    return start + (end - start) * HermiteWeight(value);
}

float Mathfx::Sinerp(float start, float end, float value) {
    return start + (end - start) * SinerpWeight(value);
}

ry::Vector3 Mathfx::Sinerp(const ry::Vector3& start, const ry::Vector3& end, float value) {
    return start + (end - start) * SinerpWeight(value);
}

}  // namespace game
