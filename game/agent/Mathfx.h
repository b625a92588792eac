// Mathfx: the easing curves the animation states and the spawn-point choice use.
//   Hermite(a, b, t) = a + (b - a) * clamp(t^2 * (3 - 2t), 0, 1)   (smooth start and stop)
//   Sinerp(a, b, t)  = a + (b - a) * clamp(sin(t * pi / 2), 0, 1)   (fast start, smooth stop)
// The vector forms ease every component with the same curve.
#pragma once

#include "engine/math/Math.h"

namespace game {

class Mathfx {
public:
    static float Hermite(float start, float end, float value);
    static ry::Vector3 Hermite(const ry::Vector3& start, const ry::Vector3& end, float value);
    static float Sinerp(float start, float end, float value);
    static ry::Vector3 Sinerp(const ry::Vector3& start, const ry::Vector3& end, float value);
};

}  // namespace game
